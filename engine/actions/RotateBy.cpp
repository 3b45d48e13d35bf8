/*
 * Adds an angle to the rotation read in startWithTarget; update writes absolute values, so turns
 * made by others meanwhile are overridden. The angle is not folded: 720 makes two full turns.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->_delta = degrees;
    a->autorelease();
    return a;
}

RotateBy* RotateBy::clone() const { return create(_duration, _delta); }

RotateBy* RotateBy::reverse() const { return create(_duration, -_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

}  // namespace eng
