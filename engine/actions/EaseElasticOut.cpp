#include "engine/actions/EaseElasticOut.h"

#include <cmath>

#include "engine/actions/EaseElasticIn.h"

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* a = new EaseElasticOut();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->_period = std::isfinite(period) && period > 0.f ? period : kDefaultPeriod;
    a->autorelease();
    return a;
}

EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _period); }

ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    if (!r) {
        noReverse("EaseElasticOut (its action)");
        return nullptr;
    }
    return EaseElasticIn::create(r, _period);
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t;
    // 1 plus a sine damped by 2^(-10t); the quarter-period shift starts the
    // swing at -1 so the curve leaves 0 at t = 0.
    float s = _period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / _period) + 1.f;
}

}  // namespace eng
