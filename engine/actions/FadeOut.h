#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

// Fades the target to full transparency; reverse is FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    FadeOut() = default;
};

}  // namespace eng
