#pragma once
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace eng {

// A textured rectangle: a texture (or a part of it, the texture rect, in
// pixels from the image's top-left corner) shown at one point per pixel,
// tinted by the displayed colour and opacity, optionally flipped. Anchored
// in the middle by default. Submits one quad a frame at its global z.
class Sprite : public Node {
public:
    // No texture: draws nothing until one is set.
    static Sprite* create();
    // Through the texture cache; nullptr when the picture cannot be loaded.
    // A frame of the SpriteFrameCache named after the file stands in for it
    // (the picture packed in an atlas): its texture and rect; a rect given
    // is within the picture.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    // nullptr for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    // nullptr for a null frame / an unknown frame name.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Keeps the texture rect unless the sprite had no texture yet (then the
    // whole texture).
    void setTexture(Texture2D* texture);
    // Loads through the cache (or its packed frame, as create) and shows the
    // whole picture; a missing file leaves the sprite as it was.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture.get(); }
    // Also sets the content size to the rect's size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }

    // Texture and rect of the frame.
    void setSpriteFrame(SpriteFrame* frame);
    // By name in the SpriteFrameCache; unknown names are logged and ignored.
    void setSpriteFrame(const std::string& name);
    // The frame shown (made from texture and rect when none was set);
    // nullptr without a texture.
    SpriteFrame* getSpriteFrame();
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The quad of the last draw, in world points (tests).
    const Quad& getQuad() const { return _quad; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;
    void updateColor() override;
    // Vertex colour from the displayed colour and opacity; Label adds its
    // text colour.
    virtual Color4B vertexColor() const;
    // Where the quad sits inside the content rectangle (Label aligns text in
    // its box); the quad's size is the rect's unless setQuadSize gave
    // another (Label draws a texture rasterised finer than its points).
    void setQuadOffset(const Vec2& offset) { _quadOffset = offset; }
    void setQuadSize(const Size& size) { _quadSize = size; }

private:
    void updateTexCoords();

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;  // the frame last set, when it still matches
    Rect _rect;
    Vec2 _quadOffset;
    Size _quadSize;  // zero: the rect's size
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Quad _quad;
};

}  // namespace eng
