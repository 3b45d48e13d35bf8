/*
 * Fills a rectangle with one colour by handing the renderer a single quad per draw. The fill has
 * no storage of its own: initWithColor splits it into the node's colour and opacity, so tints and
 * fades act on it directly. Each draw turns the displayed values back into a vertex colour through
 * shade.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
// Product scaled back to 0..255 and rounded: 255 * 128 gives (32640 + 127) / 255 = 128, so a
// factor of 255 changes nothing.
uint8_t mul(unsigned a, unsigned b) { return uint8_t((a * b + 127u) / 255u); }
}  // namespace

LayerColor* LayerColor::create() { return create(Color4B::TRANSPARENT_BLACK); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B::TRANSPARENT_BLACK, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init, which has just set the window size.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::buildQuadPositions(Quad& q, const AffineTransform& m) const {
    const Size& s = getContentSize();
    q.bl.position = m.apply(Vec2(0.f, 0.f));
    q.br.position = m.apply(Vec2(s.width, 0.f));
    q.tl.position = m.apply(Vec2(0.f, s.height));
    q.tr.position = m.apply(Vec2(s.width, s.height));
}

Color4B LayerColor::shade(const Color4B& c) const {
    const Color3B& tint = getDisplayedColor();
    uint8_t a = mul(c.a, getDisplayedOpacity());
    // With displayed opacity 128 and a tint of (255, 0, 0), white becomes (128, 0, 0, 128).
    return Color4B(mul(mul(c.r, tint.r), a), mul(mul(c.g, tint.g), a), mul(mul(c.b, tint.b), a), a);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Quad q;
    buildQuadPositions(q, nodeToWorld);
    // The node colour is the fill, so shade plain white with it.
    Color4B c = shade(Color4B::WHITE);
    q.bl.color = q.br.color = q.tl.color = q.tr.color = c;
    renderer.addQuad(nullptr, q, getGlobalZOrder(), _blendFunc);
}

}  // namespace eng
