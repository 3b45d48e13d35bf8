#pragma once
#include "engine/actions/FiniteTimeAction.h"

namespace eng {

// An action spread over its duration: each step adds the frame time and
// updates with the share of the duration elapsed. A one-second action
// finishes on the 60th step at 1/60 s.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override {
        noReverse("this action");
        return nullptr;
    }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    // Seconds since start.
    double getElapsed() const { return _elapsed; }

protected:
    ActionInterval() = default;
    // Negative or non-finite durations become 0 (logged).
    bool initWithDuration(float seconds);

    double _elapsed = 0.0;
};

}  // namespace eng
