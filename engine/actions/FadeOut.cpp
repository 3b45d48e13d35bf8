/*
 * A FadeTo fixed at 0; its reverse goes to 255, not back to the opacity the target started from.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace eng {

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithOpacity(duration, 0);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const { return create(_duration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

}  // namespace eng
