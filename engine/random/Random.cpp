#include "engine/random/Random.h"

#include <utility>

namespace eng {

namespace {
constexpr uint64_t kMask48 = (uint64_t{1} << 48) - 1;
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;

uint64_t& stateRef() {
    static uint64_t state = Random::kDefaultState;
    return state;
}
}  // namespace

uint64_t Random::next() {
    uint64_t& x = stateRef();
    x = (kMultiplier * x + kIncrement) & kMask48;
    return x;
}

void Random::seed(uint64_t seed) { stateRef() = ((seed & 0xFFFFFFFFULL) << 16) | 0x330EULL; }

long Random::lrand48() { return static_cast<long>(next() >> 17); }

double Random::drand48() { return static_cast<double>(next()) / static_cast<double>(uint64_t{1} << 48); }

int Random::randomInt(int a, int b) {
    if (a > b) std::swap(a, b);
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;  // 1 .. 2^32
    // Equal buckets of the 48-bit draw, redrawing the short tail, so every
    // value is exactly as likely; the bucket index uses the strong high bits.
    const uint64_t bucket = (kMask48 + 1) / range;
    const uint64_t limit = bucket * range;
    uint64_t x;
    do {
        x = next();
    } while (x >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(x / bucket));
}

uint64_t Random::state() { return stateRef(); }

void Random::setState(uint64_t state48) { stateRef() = state48 & kMask48; }

}  // namespace eng
