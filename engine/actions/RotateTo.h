#pragma once
#include "engine/actions/ActionInterval.h"

namespace eng {

// Turns the target to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // none: logs, nullptr
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo() = default;
    float _end = 0.f;
    float _start = 0.f;
    float _delta = 0.f;
};

}  // namespace eng
