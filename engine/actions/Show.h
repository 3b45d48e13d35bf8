#pragma once
#include "engine/actions/ActionInstant.h"

namespace eng {

// Makes the target visible; reverse is Hide.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Show() = default;
};

}  // namespace eng
