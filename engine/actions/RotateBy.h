#pragma once
#include "engine/actions/ActionInterval.h"

namespace eng {

// Turns the target by an angle (degrees, clockwise; negative turns back).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy() = default;
    float _delta = 0.f;
    float _start = 0.f;
};

}  // namespace eng
