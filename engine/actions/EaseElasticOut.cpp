#include "engine/actions/EaseElasticOut.h"

#include <cmath>

#include "engine/actions/EaseElasticIn.h"

namespace eng {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return initElastic(new EaseElasticOut(), action, period);
}

EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _period); }

ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = reversedInner("EaseElasticOut (its action)");
    return r ? EaseElasticIn::create(r, _period) : nullptr;
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t;
    // 1 plus a sine damped by 2^(-10t); the quarter-period shift starts the
    // swing at -1 so the curve leaves 0 at t = 0.
    return std::pow(2.f, -10.f * t) * wave(t) + 1.f;
}

}  // namespace eng
