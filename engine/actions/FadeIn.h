#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

// Fades the target to full opacity; reverse is FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    FadeIn() = default;
};

}  // namespace eng
