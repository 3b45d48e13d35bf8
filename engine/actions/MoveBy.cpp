/*
 * Moves a node by an offset on top of outside movement: startWithTarget records the position, and
 * update shifts that base by whatever the node moved since the last write.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    a->autorelease();
    return a;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    Vec2 current = _target->getPosition();
    // With delta 10 from 0, t 0.5 writes 5; if something else then moves the node to 8, the base
    // becomes 3 and t 1 writes 13.
    _start += current - _previous;
    Vec2 next = _start + _delta * t;
    _target->setPosition(next);
    _previous = next;
}

}  // namespace eng
