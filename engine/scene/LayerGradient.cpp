/*
 * Draws a vertical blend by giving the quad's top corners one colour and its bottom corners
 * another. The two colours are kept apart from the node's colour and opacity, which only modulate
 * them. Both go through shade at each draw, so a changed end colour, tint or opacity shows on the
 * next one.
 */
#include "engine/scene/LayerGradient.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    auto* layer = new LayerGradient();
    if (!layer->initWithColors(start, end)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerGradient::initWithColors(const Color4B& start, const Color4B& end) {
    Size win = Director::getInstance()->getWinSize();
    // The gradient carries its own alphas; the layer starts fully opaque, white.
    if (!initWithColor(Color4B::WHITE, win.width, win.height)) return false;
    _start = start;
    _end = end;
    return true;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Quad q;
    buildQuadPositions(q, nodeToWorld);
    q.tl.color = q.tr.color = shade(_start);
    q.bl.color = q.br.color = shade(_end);
    renderer.addQuad(nullptr, q, getGlobalZOrder(), _blendFunc);
}

}  // namespace eng
