/*
 * Instant action whose update shows the target whatever t is; clone and reverse each build a fresh
 * autoreleased action.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace eng {

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float t) {
    if (_target) _target->setVisible(true);
}

}  // namespace eng
