/*
 * Default behaviour for actions: no reverse, and a target held from start to stop.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

namespace eng {

Action* Action::reverse() const { return noReverse("this action"); }

Action* Action::noReverse(const char* name) {
    log("Action: %s has no reverse", name);
    return nullptr;
}

// _originalTarget outlasts stop(), which clears only _target.
void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

}  // namespace eng
