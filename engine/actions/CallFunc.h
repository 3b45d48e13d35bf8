#pragma once
#include <functional>

#include "engine/actions/ActionInstant.h"

namespace eng {

// Calls a function once when it runs (typically the last step of a
// sequence). The function may stop actions or remove nodes, its own target
// included.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    // Calling a function is its own reverse.
    CallFunc* reverse() const override;
    void update(float t) override;

private:
    CallFunc() = default;
    std::function<void()> _function;
};

}  // namespace eng
