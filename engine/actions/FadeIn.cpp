/*
 * A FadeTo fixed at 255; it starts from whatever opacity the target has, and its reverse goes to
 * 0.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace eng {

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithOpacity(duration, 255);
    a->autorelease();
    return a;
}

FadeIn* FadeIn::clone() const { return create(_duration); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

}  // namespace eng
