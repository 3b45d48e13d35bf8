/*
 * Builds textured quads and hands them to the renderer. The factories that take a name look in the
 * SpriteFrameCache, and those taking a file fall back to the TextureCache; textured sprites then
 * go through initWithTexture and setTextureRect. The quad is filled in three parts at different
 * times: texture coordinates when the texture, rect or flips change, colours in updateColor,
 * positions in draw. Code that changes an input of the first two must therefore call the matching
 * update itself.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {
// Multiplies two 0..255 values as fractions of 255, rounding to nearest: 128 * 128 gives (16384 +
// 127) / 255 = 64. The largest case, 255 * 255, gives 255, so the result fits a byte.
uint8_t mul(unsigned a, unsigned b) { return uint8_t((a * b + 127u) / 255u); }

Rect fullRect(const Texture2D* texture) {
    return Rect(0.f, 0.f, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
}

// Takes a fresh sprite with the result of its init, so that each factory ends the same way:
// deleted on failure, otherwise handed to the autorelease pool.
template <class T>
T* finish(T* sprite, bool ok) {
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}
}  // namespace

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return finish(s, s->init());
}

Sprite* Sprite::create(const std::string& filename) {
    if (SpriteFrame* packed = SpriteFrameCache::getInstance()->getSpriteFrameByName(filename))
        return createWithSpriteFrame(packed);
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;  // the cache has logged it
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    if (SpriteFrame* packed = SpriteFrameCache::getInstance()->getSpriteFrameByName(filename)) {
        // The caller's rect is relative to the picture, so it is shifted by the picture's place in
        // the atlas: a picture at (100, 40) and a rect at (10, 5) give (110, 45), with the size
        // unchanged.
        const Rect& at = packed->getRect();
        return createWithTexture(packed->getTexture(), Rect(at.origin.x + rect.origin.x,
                                                            at.origin.y + rect.origin.y,
                                                            rect.size.width, rect.size.height));
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: createWithTexture with a null texture");
        return nullptr;
    }
    return createWithTexture(texture, fullRect(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        log("Sprite: createWithTexture with a null texture");
        return nullptr;
    }
    auto* s = new Sprite();
    return finish(s, s->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: createWithSpriteFrame with a null frame");
        return nullptr;
    }
    Sprite* s = createWithTexture(frame->getTexture(), frame->getRect());
    // Set after creation, because setTextureRect clears _frame on the way. Storing it lets
    // getSpriteFrame return this same object.
    if (s) s->_frame.reset(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // draw does not compute colours, so the quad needs its first ones here.
    updateColor();
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!init()) return false;
    _texture.reset(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Read before the reset, which would otherwise hide whether there was a texture.
    bool hadTexture = bool(_texture);
    _texture.reset(texture);
    _frame.reset();
    if (!texture) return;
    // The kept rect is in pixels, so its coordinates depend on the new texture's size: an edge at
    // 64 is 0.5 in a texture 128 wide but 0.25 in one 256 wide.
    if (!hadTexture)
        setTextureRect(fullRect(texture));
    else
        updateTexCoords();
}

void Sprite::setTexture(const std::string& filename) {
    if (SpriteFrame* packed = SpriteFrameCache::getInstance()->getSpriteFrameByName(filename)) {
        setSpriteFrame(packed);
        return;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    // Assigned directly, since the pointer overload would keep the old rect when a texture was
    // already set.
    _texture.reset(texture);
    _frame.reset();
    setTextureRect(fullRect(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    // A frame set earlier may no longer match the rect. Callers that show a frame must store it
    // after this call.
    _frame.reset();
    setContentSize(rect.size);
    updateTexCoords();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: setSpriteFrame with a null frame ignored");
        return;
    }
    // The frame may be the one _frame already holds, and setTextureRect drops that reference
    // before the frame is stored again below.
    RefPtr<SpriteFrame> keep(frame);
    _texture.reset(frame->getTexture());
    setTextureRect(frame->getRect());
    _frame = keep;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() {
    // Made on the first request and kept until the texture or rect changes, so repeated calls
    // return the same object.
    if (!_frame && _texture) _frame.reset(SpriteFrame::create(_texture.get(), _rect));
    return _frame.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and rect rather than the frame pointer, so another frame object for the
    // same region also counts as displayed.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateTexCoords();
}

void Sprite::updateTexCoords() {
    if (!_texture) return;
    float w = float(_texture->getPixelsWide()), h = float(_texture->getPixelsHigh());
    // An empty texture would mean dividing by zero; the previous coordinates stay.
    if (w <= 0.f || h <= 0.f) return;
    // v grows downwards, as in the image: the rect's top edge is its origin.
    float left = _rect.getMinX() / w, right = _rect.getMaxX() / w;
    float top = _rect.getMinY() / h, bottom = _rect.getMaxY() / h;
    // Flipping swaps only the coordinates and leaves the corners in place: a span of 0.25 to 0.5
    // becomes 0.5 to 0.25, which mirrors the picture.
    if (_flippedX) std::swap(left, right);
    if (_flippedY) std::swap(top, bottom);
    _quad.tl.texCoords = {left, top};
    _quad.bl.texCoords = {left, bottom};
    _quad.tr.texCoords = {right, top};
    _quad.br.texCoords = {right, bottom};
}

Color4B Sprite::vertexColor() const {
    const Color3B& c = getDisplayedColor();
    // With colour (255, 128, 0) and opacity 128 the result is (128, 64, 0, 128).
    uint8_t a = getDisplayedOpacity();
    // Textures are premultiplied, so the tint is too.
    return Color4B(mul(c.r, a), mul(c.g, a), mul(c.b, a), a);
}

void Sprite::updateColor() {
    Color4B c = vertexColor();
    _quad.tl.color = _quad.bl.color = _quad.tr.color = _quad.br.color = c;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& m) {
    if (!_texture) return;
    float x0 = _quadOffset.x, y0 = _quadOffset.y;
    // Only the width decides whether a separate quad size is in use.
    const Size& size = _quadSize.width > 0.f ? _quadSize : _rect.size;
    float x1 = x0 + size.width, y1 = y0 + size.height;
    // Node space has y growing upwards, so the bottom corners take y0 and the top ones y1,
    // opposite to the v direction in updateTexCoords.
    _quad.bl.position = m.apply(Vec2(x0, y0));
    _quad.br.position = m.apply(Vec2(x1, y0));
    _quad.tl.position = m.apply(Vec2(x0, y1));
    _quad.tr.position = m.apply(Vec2(x1, y1));
    renderer.addQuad(_texture.get(), _quad, getGlobalZOrder(), _blendFunc);
}

}  // namespace eng
