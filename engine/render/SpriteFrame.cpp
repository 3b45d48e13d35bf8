/*
 * Pairs a texture with a rectangle in its pixels; a null texture makes create delete the
 * unfinished frame before it reaches the autorelease pool.
 */
#include "engine/render/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    auto* frame = new SpriteFrame;
    if (!frame->init(texture, rectInPixels)) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels) {
    if (!texture) return false;
    _texture = texture;
    _rect = rectInPixels;
    return true;
}

}  // namespace eng
