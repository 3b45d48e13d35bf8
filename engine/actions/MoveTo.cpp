/*
 * Blends from the position read in startWithTarget to a fixed end, so a restarted action runs from
 * wherever the node is then. Each update writes an absolute position and overrides moves made by
 * others meanwhile.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    a->autorelease();
    return a;
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

MoveTo* MoveTo::reverse() const {
    noReverse("MoveTo");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target) _target->setPosition(_start + (_end - _start) * t);
}

}  // namespace eng
