#pragma once
#include <cstdint>

namespace eng {

// The game's random draws: one 48-bit linear congruential stream
// (X' = 0x5DEECE66D * X + 0xB mod 2^48, the drand48 family) so a seed gives
// the same race on every platform. Draws that must stand alone use a
// RandomGenerator of their own.
class Random {
public:
    // Like srand48: the high 32 bits of the state are the low 32 bits of the
    // seed, the low 16 bits are 0x330E.
    static void seed(uint64_t seed);
    // Uniform in [a, b] inclusive; the bounds may come in either order.
    static int randomInt(int a, int b);
    // Top 31 bits of the next state: [0, 2^31).
    static long lrand48();
    // Next state / 2^48: [0, 1).
    static double drand48();

    // Current 48-bit state (tests, save/restore of a replay).
    static uint64_t state();
    static void setState(uint64_t state48);

    // State before any seed: the same as drand48's.
    static constexpr uint64_t kDefaultState = 0x1234ABCD330EULL;
};

}  // namespace eng
