#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs an action a number of times in a row, restarting it from the
// target's state at each round (so relative actions add up).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

private:
    Repeat() = default;
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    unsigned _done = 0;
};

}  // namespace eng
