#include "engine/random/RandomGenerator.h"

#include <utility>

namespace eng {

namespace {
constexpr uint64_t kMask48 = (uint64_t{1} << 48) - 1;
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
}  // namespace

RandomGenerator::RandomGenerator() = default;

RandomGenerator::RandomGenerator(uint64_t s) { seed(s); }

void RandomGenerator::seed(uint64_t s) { _state = ((s & 0xFFFFFFFFULL) << 16) | 0x330EULL; }

uint64_t RandomGenerator::next() {
    _state = (kMultiplier * _state + kIncrement) & kMask48;
    return _state;
}

long RandomGenerator::lrand48() { return static_cast<long>(next() >> 17); }

double RandomGenerator::drand48() {
    return static_cast<double>(next()) / static_cast<double>(uint64_t{1} << 48);
}

bool RandomGenerator::chance(double p) {
    if (!(p > 0.0)) return false;
    if (p >= 1.0) return true;
    return drand48() < p;
}

int RandomGenerator::randomInt(int a, int b) {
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

void RandomGenerator::setState(uint64_t state48) { _state = state48 & kMask48; }

}  // namespace eng
