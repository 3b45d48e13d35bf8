/*
 * Builds and copies frame lists with their timing. The objects made here are autoreleased, so a
 * caller that wants to keep one must hold its own reference.
 */
#include "engine/actions/Animation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace eng {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    // Four frames at 0.1 s give a getDuration() of 0.4 s; loops is not part of that, and Animate
    // multiplies it in.
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: null sprite frame skipped");
        return;
    }
    // Duplicates are kept: a frame added twice in a row shows for two delays.
    _frames.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;  // the cache has logged it
    Rect rect(0.f, 0.f, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    addSpriteFrame(SpriteFrame::create(texture, rect));
}

void Animation::setDelayPerUnit(float seconds) {
    // NaN compares false with 0, so the isfinite test is what catches it.
    if (!std::isfinite(seconds) || seconds < 0.f) {
        log("Animation: frame delay %g is not usable, using 0", double(seconds));
        seconds = 0.f;
    }
    _delayPerUnit = seconds;
}

Animation* Animation::clone() const {
    Animation* a = create();
    // The list is copied, so frames added later to one animation do not appear in the other.
    a->_frames = _frames;
    a->_delayPerUnit = _delayPerUnit;
    a->_loops = _loops;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

Animation* Animation::reversed() const {
    Animation* a = clone();
    // The clone brings the delay, loops and restore flag; only the order is replaced, so A, B, C
    // becomes C, B, A.
    a->_frames.assign(_frames.rbegin(), _frames.rend());
    return a;
}

}  // namespace eng
