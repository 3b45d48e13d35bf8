/*
 * Turns progress into a frame index and sets the sprite's frame only when that index changes.
 * startWithTarget() finds the sprite, forgets the last index and, if the animation asks for it,
 * saves the sprite's present frame. stop() puts that frame back and lets go of the sprite.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace eng {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: null animation");
        return nullptr;
    }
    auto* a = new Animate();
    a->_animation.reset(animation);
    a->initWithDuration(animation->getDuration() * float(animation->getLoops()));
    a->autorelease();
    return a;
}

// The Animation is cloned too, so later changes to one action's settings do not reach the other.
Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const { return create(_animation->reversed()); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (!_sprite) log("Animate: the target is not a sprite; nothing to animate");
    // No real index is -1, so the first update() sets a frame even when it is frame 0.
    _lastIndex = -1;
    _originalFrame.reset();
    if (_sprite && _animation->getRestoreOriginalFrame()) _originalFrame.reset(_sprite->getSpriteFrame());
}

void Animate::stop() {
    if (_sprite && _originalFrame) _sprite->setSpriteFrame(_originalFrame.get());
    _originalFrame.reset();
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    if (!_target || !_sprite || frames.empty() || _animation->getLoops() == 0) return;
    const std::size_t n = frames.size();
    // At t = 1 the fraction below would wrap to 0 and show the first frame, so the end is fixed to
    // the last one.
    std::size_t index = n - 1;
    if (t < 1.f) {
        // Position within the current loop, in frames.
        double loops = double(std::max(t, 0.f)) * double(_animation->getLoops());
        double within = loops - std::floor(loops);
        // With 4 frames and 2 loops, t = 0.625 gives loops 1.25, within 0.25 and index 1.
        index = std::min(n - 1, std::size_t(within * double(n)));
    }
    if (int(index) == _lastIndex) return;
    _lastIndex = int(index);
    _sprite->setSpriteFrame(frames[index].get());
}

}  // namespace eng
