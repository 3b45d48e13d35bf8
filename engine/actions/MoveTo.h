#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace eng {

// Moves the target in a straight line to a position (parent space).
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // none: logs, nullptr
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo() = default;
    Vec2 _end;
    Vec2 _start;
};

}  // namespace eng
