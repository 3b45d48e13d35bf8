#include "engine/actions/EaseElasticInOut.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    auto* a = new EaseElasticInOut();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->_period = std::isfinite(period) && period > 0.f ? period : kDefaultPeriod;
    a->autorelease();
    return a;
}

EaseElasticInOut* EaseElasticInOut::clone() const { return create(_inner->clone(), _period); }

ActionEase* EaseElasticInOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    if (!r) {
        noReverse("EaseElasticInOut (its action)");
        return nullptr;
    }
    return EaseElasticInOut::create(r, _period);
}

float EaseElasticInOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t;
    // Time doubled and centred on the middle: u in [-1, 1), 0 at t = 0.5,
    // where both halves give exactly 0.5.
    float s = _period / 4.f;
    float u = 2.f * t - 1.f;
    float wave = std::sin((u - s) * kTwoPi / _period);
    if (u < 0.f) return -0.5f * std::pow(2.f, 10.f * u) * wave;
    return 0.5f * std::pow(2.f, -10.f * u) * wave + 1.f;
}

}  // namespace eng
