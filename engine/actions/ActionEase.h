#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Wraps a timed action and reshapes its progress curve; same duration.
class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return _inner.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // The curve: 0 maps to 0 and 1 to 1; values between may overshoot.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* inner);

    RefPtr<ActionInterval> _inner;
};

}  // namespace eng
