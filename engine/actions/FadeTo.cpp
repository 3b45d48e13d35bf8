/*
 * Blends linearly from the opacity read at start to a fixed goal.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithOpacity(duration, opacity);
    a->autorelease();
    return a;
}

bool FadeTo::initWithOpacity(float duration, uint8_t opacity) {
    initWithDuration(duration);
    _to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(_duration, _to); }

// The starting opacity is known only once the action runs, so there is no goal to build a reverse
// from.
FadeTo* FadeTo::reverse() const {
    noReverse("FadeTo");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // Eases may overshoot; opacity cannot.
    float v = float(_from) + (float(_to) - float(_from)) * t;
    // From 0 to 255, t = 1.1 rounds to 281; unclamped, the cast would wrap it to 25.
    _target->setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}

}  // namespace eng
