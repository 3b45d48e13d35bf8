/*
 * Instant action whose update hides the target whatever t is; clone and reverse each build a fresh
 * autoreleased action.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace eng {

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float t) {
    if (_target) _target->setVisible(false);
}

}  // namespace eng
