#pragma once
#include "engine/actions/ActionInstant.h"

namespace eng {

// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;  // none: logs, nullptr
    void update(float t) override;

private:
    RemoveSelf() = default;
    bool _cleanup = true;
};

}  // namespace eng
