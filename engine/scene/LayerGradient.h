#pragma once
#include "engine/scene/LayerColor.h"

namespace eng {

// A layer shaded from a start colour at the top to an end colour at the
// bottom; both alphas are multiplied by the layer's opacity and tint.
class LayerGradient : public LayerColor {
public:
    // Window-sized.
    static LayerGradient* create(const Color4B& start, const Color4B& end);

    bool initWithColors(const Color4B& start, const Color4B& end);

    void setStartColor(const Color4B& color) { _start = color; }
    const Color4B& getStartColor() const { return _start; }
    void setEndColor(const Color4B& color) { _end = color; }
    const Color4B& getEndColor() const { return _end; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    LayerGradient() = default;
    Color4B _start = Color4B::BLACK;
    Color4B _end = Color4B::BLACK;
};

}  // namespace eng
