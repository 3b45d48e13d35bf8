#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace eng {

// Moves the target by an offset. Moves made to the target meanwhile (by
// other actions or the game) are kept: this one adds its own share on top.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy() = default;
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

}  // namespace eng
