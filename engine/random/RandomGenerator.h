#pragma once
#include <cstdint>

namespace eng {

// One 48-bit linear congruential stream of its own (the drand48 family, the
// same numbers as Random), for draws that must not depend on or disturb the
// game's shared stream: a level built from a seed is the same level whatever
// was drawn before it.
class RandomGenerator {
public:
    // The drand48 start state, as an unseeded Random.
    RandomGenerator();
    // Like srand48: only the low 32 bits of the seed count.
    explicit RandomGenerator(uint64_t seed);

    void seed(uint64_t seed);
    // Uniform in [a, b] inclusive; the bounds may come in either order.
    int randomInt(int a, int b);
    // [0, 2^31)
    long lrand48();
    // [0, 1)
    double drand48();
    // True with probability p (clamped to [0, 1]).
    bool chance(double p);

    uint64_t state() const { return _state; }
    void setState(uint64_t state48);

    static constexpr uint64_t kDefaultState = 0x1234ABCD330EULL;

private:
    uint64_t next();
    uint64_t _state = kDefaultState;
};

}  // namespace eng
