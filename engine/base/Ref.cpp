/*
 * Keeps the pool dependency out of the widely included header.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

namespace eng {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace eng
