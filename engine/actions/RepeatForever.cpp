/*
 * Drives an inner interval action through step and starts it again on the same target each time it
 * is done. clone and reverse wrap a copy or a reversal of the inner action, and reverse fails when
 * the inner one has none.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->_inner.reset(action);
    r->autorelease();
    return r;
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    if (!r) {
        noReverse("RepeatForever (its action)");
        return nullptr;
    }
    return create(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    _inner->step(dt);
    // The inner step may have stopped this action, so the target is checked again before a
    // restart.
    if (!_target || !_inner->isDone()) return;
    // Read before the restart begins a new round. A 1-second round with 1.25 elapsed leaves 0.25
    // for the next one's step.
    double over = _inner->getElapsed() - double(_inner->getDuration());
    _inner->startWithTarget(_target);
    // A zero-length round must not spin; it simply runs once a frame.
    if (over > 0.0 && _inner->getDuration() > 0.f) _inner->step(float(over));
}

}  // namespace eng
