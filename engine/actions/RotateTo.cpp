/*
 * Turns a node to a fixed angle: startWithTarget works out the signed difference once, and update
 * applies the share t of it.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_end = degrees;
    a->autorelease();
    return a;
}

RotateTo* RotateTo::clone() const { return create(_duration, _end); }

RotateTo* RotateTo::reverse() const {
    noReverse("RotateTo");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // Difference folded into [-180, 180).
    float d = std::fmod(_end - _start, 360.f);
    // fmod keeps the sign of the difference, so d may be anywhere between -360 and 360 here. From
    // 350 to 10 it is -340, which becomes 20; the node then ends at 370, the same direction as 10.
    if (d >= 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    _delta = d;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

}  // namespace eng
