#include "engine/actions/EaseElasticInOut.h"

#include <cmath>

namespace eng {

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return initElastic(new EaseElasticInOut(), action, period);
}

EaseElasticInOut* EaseElasticInOut::clone() const { return create(_inner->clone(), _period); }

ActionEase* EaseElasticInOut::reverse() const {
    ActionInterval* r = reversedInner("EaseElasticInOut (its action)");
    return r ? EaseElasticInOut::create(r, _period) : nullptr;
}

float EaseElasticInOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t;
    // Time doubled and centred on the middle: u in [-1, 1), 0 at t = 0.5,
    // where both halves give exactly 0.5.
    float u = 2.f * t - 1.f;
    float w = wave(u);
    if (u < 0.f) return -0.5f * std::pow(2.f, 10.f * u) * w;
    return 0.5f * std::pow(2.f, -10.f * u) * w + 1.f;
}

}  // namespace eng
