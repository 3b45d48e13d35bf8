#include "engine/actions/EaseElasticIn.h"

#include <cmath>

#include "engine/actions/EaseElasticOut.h"

namespace eng {

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return initElastic(new EaseElasticIn(), action, period);
}

EaseElasticIn* EaseElasticIn::clone() const { return create(_inner->clone(), _period); }

ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* r = reversedInner("EaseElasticIn (its action)");
    return r ? EaseElasticOut::create(r, _period) : nullptr;
}

float EaseElasticIn::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t;
    // A decaying sine mirrored in time: 2^(10(t-1)) grows the swing towards
    // the end; the phase shift of a quarter period makes it leave 0 at t = 0.
    float u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * wave(u);
}

}  // namespace eng
