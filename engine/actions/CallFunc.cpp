/*
 * Calls the stored function from update() whatever t is; an empty function does nothing, and
 * clone() and reverse() each copy the function.
 */
#include "engine/actions/CallFunc.h"

#include <utility>

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc();
    a->_function = std::move(function);
    a->autorelease();
    return a;
}

CallFunc* CallFunc::clone() const { return create(_function); }

CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float t) {
    if (_function) _function();
}

}  // namespace eng
