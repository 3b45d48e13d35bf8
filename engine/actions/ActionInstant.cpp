/*
 * Sets the done flag on the first step and clears it on each start, so the same action can run
 * again.
 */
#include "engine/actions/ActionInstant.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    _done = true;
    update(1.f);
}

}  // namespace eng
