#pragma once
#include "engine/actions/FiniteTimeAction.h"

namespace eng {

// An action that happens at once: its first step runs update(1) and it is
// done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override {
        noReverse("this action");
        return nullptr;
    }

    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;

private:
    bool _done = false;
};

}  // namespace eng
