#pragma once
#include "engine/actions/ActionInterval.h"

namespace eng {

// Multiplies the target's scale by the given factors over the duration.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // Divides by the factors; a zero factor has no reverse (logs, nullptr).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleBy() = default;
    float _factorX = 1.f, _factorY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

}  // namespace eng
