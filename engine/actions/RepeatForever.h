#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs an action over and over until stopped; never done. Time left over
// at the end of a round carries into the next.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return _inner.get(); }

private:
    RepeatForever() = default;
    RefPtr<ActionInterval> _inner;
};

}  // namespace eng
