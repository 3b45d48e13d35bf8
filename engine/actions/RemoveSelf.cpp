/*
 * Takes the target out of its parent when update runs, whatever t is, passing on the cleanup flag
 * stored by create and kept by clone.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->_cleanup = cleanup;
    a->autorelease();
    return a;
}

RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }

RemoveSelf* RemoveSelf::reverse() const {
    noReverse("RemoveSelf");
    return nullptr;
}

void RemoveSelf::update(float t) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace eng
