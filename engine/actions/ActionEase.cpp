/*
 * Drives one inner action by hand: start and stop are passed on, but it gets no step(), only
 * update() with the curved progress.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace eng {

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) {
        log("ActionEase: null inner action");
        return false;
    }
    _inner.reset(inner);
    // The wrapper keeps the time for both, so it takes over the inner duration.
    initWithDuration(inner->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (_target) _inner->update(ease(t));
}

}  // namespace eng
