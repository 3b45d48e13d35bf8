/*
 * Keeps one process-wide map from names to sprite frames, filled one frame at a time or by cutting
 * a texture into a grid. Grid cutting gets its texture from TextureCache and stores each piece
 * through addSpriteFrame, so using a prefix again replaces the frames whose names recur.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFrames() { _frames.clear(); }

int SpriteFrameCache::addSpriteFramesFromGrid(const std::string& textureName, int columns,
                                              int rows, const std::string& namePrefix) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) return 0;
    // The zero tests keep the divisions below defined, and having no more columns or rows than
    // pixels makes each frame at least 1 pixel wide and high.
    if (columns <= 0 || rows <= 0 || columns > texture->getPixelsWide() ||
        rows > texture->getPixelsHigh()) {
        log("SpriteFrameCache: a %dx%d grid does not fit '%s' (%dx%d)", columns, rows,
            textureName.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
        return 0;
    }
    // Leftover pixels at the right and bottom edges belong to no frame.
    float w = float(texture->getPixelsWide() / columns);
    // Whole pixels are divided before the cast: a height of 100 in 3 rows gives frames 33 high at
    // y 0, 33 and 66.
    float h = float(texture->getPixelsHigh() / rows);
    int index = 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col, ++index) {
            SpriteFrame* frame = SpriteFrame::create(texture, Rect(col * w, row * h, w, h));
            addSpriteFrame(frame, namePrefix + std::to_string(index));
        }
    }
    return index;
}

}  // namespace eng
