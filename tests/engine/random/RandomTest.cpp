/*
 * Checks the shared Random stream and separate RandomGenerator objects against fixed draws of the
 * 48-bit linear congruential generator. The shared state is global to the process, so tests that
 * need known draws seed it first, and the unseeded start is checked in a child process. Bounded
 * integers are tested for range, evenness and repeatability, and saved state for resuming a
 * sequence.
 */
#include "engine/random/Random.h"
#include "engine/random/RandomGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

using eng::Random;

// Reference draws worked out by hand from X' = 0x5DEECE66D * X + 0xB mod 2^48.
struct Expected {
    uint64_t seed;
    long l[3];
    // Both lists start from the same seed and show the same states: l holds the top 31 bits, d the
    // state divided by 2^48. For seed 0, 366850414 / 2^31 is about 0.170828, which agrees with
    // d[0].
    double d[3];
};
const Expected kSeeded[] = {
    {0, {366850414, 1610402240, 206956554}, {0.17082803610628972, 0.7499019804849638, 0.09637165562356742}},
    {1, {89400484, 976015093, 1792756325}, {0.041630344771878214, 0.45449244472862915, 0.8348172181669149}},
    {42, {1598855263, 735945821, 238553827}, {0.7445250000610066, 0.342701478718908, 0.11108528244416149}},
    // Only the low 32 bits of the seed count, as with srand48.
    {0x100000005ULL, {1127084414, 585950151, 1693504463}, {0.5248395794342322, 0.2728543017032905, 0.7885994683403048}},
};

TEST(Random, SeededSequencesMatchTheLcg) {
    for (const Expected& e : kSeeded) {
        Random::seed(e.seed);
        for (long v : e.l) EXPECT_EQ(Random::lrand48(), v) << "seed " << e.seed;
        // Seeding again rewinds the stream, so the doubles are compared from the first state and
        // not the fourth.
        Random::seed(e.seed);
        for (double v : e.d) EXPECT_DOUBLE_EQ(Random::drand48(), v) << "seed " << e.seed;
    }
}

TEST(Random, UnseededStartIsTheDrand48Default) {
    // A fresh process, so no other test has moved the state yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The && chain draws strictly in order, so the double comes from the third state. The child
    // can report only through its exit code, 0 when all three match.
    EXPECT_EXIT(
        {
            bool ok = Random::lrand48() == 851401618 && Random::lrand48() == 1804928587 &&
                      Random::drand48() == 0.3533360972452435;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Random, RandomIntStaysInsideInclusiveBounds) {
    Random::seed(7);
    struct Case { int a, b; };
    // Covers swapped bounds, a single value, and the full int range, whose 2^32 values cannot be
    // counted in 32 bits.
    for (Case c : {Case{1, 6}, Case{6, 1}, Case{-3, 3}, Case{5, 5}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 1, INT_MAX}}) {
        int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::randomInt(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sawLo |= v == lo;
            sawHi |= v == hi;
        }
        // Widened because INT_MAX - INT_MIN overflows int. Only narrow ranges must reach both
        // ends: 2000 draws over at most 7 values practically cannot miss one, while the full range
        // would.
        if (static_cast<long long>(hi) - lo < 100) {
            EXPECT_TRUE(sawLo && sawHi) << c.a << ".." << c.b << " never reached an end";
        }
    }
}

TEST(Random, RandomIntIsUniformAndReproducible) {
    Random::seed(2024);
    std::vector<int> counts(10, 0);
    const int draws = 100000;
    std::vector<int> first;
    for (int i = 0; i < draws; ++i) {
        int v = Random::randomInt(0, 9);
        ++counts[v];
        if (i < 20) first.push_back(v);
    }
    double chi2 = 0;
    // Each digit is expected 10000 times, so a count of 10100 adds 100 * 100 / 10000 = 1 to the
    // sum. The fixed seed gives the same sum on each run.
    for (int c : counts) chi2 += (c - draws / 10.0) * (c - draws / 10.0) / (draws / 10.0);
    EXPECT_LT(chi2, 27.9) << "chi-square with 9 degrees of freedom, p = 0.001";

    Random::seed(2024);
    for (int v : first) EXPECT_EQ(Random::randomInt(0, 9), v);
}

TEST(Random, StateCanBeSavedAndRestored) {
    Random::seed(99);
    Random::lrand48();
    // Saved after one draw, so the restore has to resume mid-sequence and not merely go back to
    // the seed.
    uint64_t saved = Random::state();
    double a = Random::drand48();
    Random::setState(saved);
    EXPECT_EQ(Random::drand48(), a);
    EXPECT_LT(Random::state(), uint64_t{1} << 48);
}

// A generator of its own draws the same numbers as the shared stream from the
// same seed, and neither moves the other.
TEST(Random, OwnGeneratorMatchesTheLcgAndLeavesTheSharedStreamAlone) {
    for (const Expected& e : kSeeded) {
        Random::seed(5);
        const uint64_t shared = Random::state();
        eng::RandomGenerator g(e.seed);
        for (long v : e.l) EXPECT_EQ(g.lrand48(), v) << "seed " << e.seed;
        g.seed(e.seed);
        for (double v : e.d) EXPECT_DOUBLE_EQ(g.drand48(), v) << "seed " << e.seed;
        EXPECT_EQ(Random::state(), shared);
    }
    eng::RandomGenerator a(77), b(77);
    Random::seed(1);
    for (int i = 0; i < 50; ++i) {
        // Stepping the shared stream on every third round would make a and b drift apart if either
        // drew from it. Their bounds are swapped as well, so argument order must not affect the
        // result.
        if (i % 3 == 0) Random::lrand48();
        ASSERT_EQ(a.randomInt(-4, 9), b.randomInt(9, -4));
    }
    EXPECT_EQ(eng::RandomGenerator().state(), Random::kDefaultState);
    EXPECT_FALSE(a.chance(0.0));
    EXPECT_TRUE(a.chance(1.0));
}

}  // namespace
