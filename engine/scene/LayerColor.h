#pragma once
#include "engine/base/Color.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Layer.h"

namespace eng {

// A layer filled with one colour: the colour's alpha becomes the layer's
// opacity (so setOpacity and fades work on it).
class LayerColor : public Layer {
public:
    // Transparent black, window-sized.
    static LayerColor* create();
    // Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
    // Fills the quad's positions for the content rectangle in world points.
    void buildQuadPositions(Quad& quad, const AffineTransform& nodeToWorld) const;
    // Premultiplied vertex colour of `color` (its alpha times the displayed
    // opacity) under the displayed tint.
    Color4B shade(const Color4B& color) const;

    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
