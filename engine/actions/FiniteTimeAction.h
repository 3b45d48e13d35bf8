#pragma once
#include "engine/actions/Action.h"

namespace eng {

// An action with a known duration in seconds (0 for instant ones); the
// building block of sequences, spawns and repeats.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override {
        noReverse("this action");
        return nullptr;
    }

protected:
    FiniteTimeAction() = default;
    float _duration = 0.f;
};

}  // namespace eng
