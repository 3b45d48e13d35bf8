/*
 * Cuts a picture into frames and wraps them in an animation. The explosion path chooses a layout
 * from the picture's proportions and hands over to the grid cutter, which shares its frames
 * through the sprite frame cache. The row path builds new frames on each call and also accepts a
 * sheet packed in an atlas. Failures come back as null, so callers must check the result.
 */
#include "game/world/objects/FrameAnimations.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {
// No sheet of ours has more; a hostile picture must not make thousands.
constexpr int kMaxFrames = 256;
}  // namespace

eng::Animation* FrameAnimations::explosion(const std::string& file, float frameTime) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        eng::log("FrameAnimations: sheet '%s' is missing", file.c_str());
        return nullptr;
    }
    // A 512 x 64 sheet passes the test below (512 >= 128) and gives 8 frames in one row; a 256 x
    // 256 sheet fails it and is cut into 16.
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    // Our sheets are one row of square frames (frame count = width / height).
    if (w >= 2 * h) return grid(file, std::min(w / h, kMaxFrames), 1, frameTime);
    return grid(file, kGridColumns, kGridRows, frameTime);
}

eng::Animation* FrameAnimations::grid(const std::string& file, int columns, int rows,
                                      float frameTime) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    // Frame "0" stands for the whole sheet: once it is cached, nothing is cut again. The key holds
    // no layout, so a file must always be asked for with the same columns and rows.
    const std::string prefix = file + "#";
    if (!cache->getSpriteFrameByName(prefix + "0") &&
        cache->addSpriteFramesFromGrid(file, columns, rows, prefix) == 0) {
        return nullptr;  // the cache said why
    }
    std::vector<eng::SpriteFrame*> frames;
    // An index not in the cache is skipped, which shortens the animation instead of failing it.
    for (int i = 0; i < columns * rows; ++i) {
        if (eng::SpriteFrame* frame = cache->getSpriteFrameByName(prefix + std::to_string(i))) {
            frames.push_back(frame);
        }
    }
    if (frames.empty()) return nullptr;
    return eng::Animation::createWithSpriteFrames(frames, frameTime, 1);
}

eng::Animation* FrameAnimations::row(const std::string& file, float side, float frameTime) {
    // A sheet packed in an atlas: its frames are cut from the packed rect.
    eng::SpriteFrame* packed = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(file);
    eng::Texture2D* texture =
        packed ? packed->getTexture() : eng::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        eng::log("FrameAnimations: sheet '%s' is missing", file.c_str());
        return nullptr;
    }
    const eng::Vec2 at = packed ? packed->getRect().origin : eng::Vec2::ZERO;
    const float w = packed ? packed->getRect().size.width : float(texture->getPixelsWide());
    const float h = packed ? packed->getRect().size.height : float(texture->getPixelsHigh());
    // Written as a negated comparison so that NaN is rejected too. With side no larger than w, the
    // count below is at least 1.
    if (!(side >= 1.0f) || !std::isfinite(side) || side > w) {
        eng::log("FrameAnimations: sheet '%s' (%.0fx%.0f) has no frames of side %.1f", file.c_str(),
                 w, h, side);
        return nullptr;
    }
    // A partial frame at the right end is dropped: 200 pixels at side 64 give 3 frames.
    const int count = std::min(int(w / side), kMaxFrames);
    std::vector<eng::SpriteFrame*> frames;
    frames.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        frames.push_back(eng::SpriteFrame::create(
            texture, eng::Rect(at.x + float(i) * side, at.y, side, std::min(side, h))));
    }
    return eng::Animation::createWithSpriteFrames(frames, frameTime, 1);
}
