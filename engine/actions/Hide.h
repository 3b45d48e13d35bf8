#pragma once
#include "engine/actions/ActionInstant.h"

namespace eng {

// Makes the target invisible; reverse is Show.
class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Hide() = default;
};

}  // namespace eng
