/*
 * Supplies the reversal, sine wave and period check for the elastic curves.
 */
#include "engine/actions/EaseElastic.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

ActionInterval* EaseElastic::reversedInner(const char* who) const {
    ActionInterval* r = _inner->reverse();
    if (!r) noReverse(who);
    return r;
}

float EaseElastic::wave(float u) const {
    // With a period of 0.3, s is 0.075: u = 0 gives -1 and u = 0.075 gives 0.
    float s = _period / 4.f;
    return std::sin((u - s) * kTwoPi / _period);
}

float EaseElastic::checkedPeriod(float period) {
    // A period above zero is required because wave() divides by it.
    return std::isfinite(period) && period > 0.f ? period : kDefaultPeriod;
}

}  // namespace eng
