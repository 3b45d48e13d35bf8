#include "engine/actions/EaseElasticIn.h"

#include <cmath>

#include "engine/actions/EaseElasticOut.h"

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* a = new EaseElasticIn();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->_period = std::isfinite(period) && period > 0.f ? period : kDefaultPeriod;
    a->autorelease();
    return a;
}

EaseElasticIn* EaseElasticIn::clone() const { return create(_inner->clone(), _period); }

ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    if (!r) {
        noReverse("EaseElasticIn (its action)");
        return nullptr;
    }
    return EaseElasticOut::create(r, _period);
}

float EaseElasticIn::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t;
    // A decaying sine mirrored in time: 2^(10(t-1)) grows the swing towards
    // the end; the phase shift of a quarter period makes it leave 0 at t = 0.
    float s = _period / 4.f;
    float u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * std::sin((u - s) * kTwoPi / _period);
}

}  // namespace eng
