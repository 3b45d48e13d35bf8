#pragma once
#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace eng {

// Changes the target's opacity to a value (0 to 255).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // none: logs, nullptr
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithOpacity(float duration, uint8_t opacity);

    uint8_t _to = 255;
    uint8_t _from = 255;
};

}  // namespace eng
