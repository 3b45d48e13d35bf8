#include "engine/ui/FocusHighlight.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FocusNavigator.h"

namespace eng {

namespace {

// Premultiplied colour.
Color4B premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto mul = [a](uint8_t c) { return uint8_t((unsigned(c) * a + 127u) / 255u); };
    return Color4B(mul(r), mul(g), mul(b), a);
}

void addBox(Renderer& renderer, float x0, float y0, float x1, float y1, const Color4B& color) {
    Quad q;
    q.bl.position = Vec2(x0, y0);
    q.br.position = Vec2(x1, y0);
    q.tl.position = Vec2(x0, y1);
    q.tr.position = Vec2(x1, y1);
    q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
    renderer.addQuad(nullptr, q, FocusHighlight::kGlobalZ, BlendFunc::ALPHA_PREMULTIPLIED);
}

// A frame `t` thick just outside r.
void addFrame(Renderer& renderer, const Rect& r, float t, const Color4B& color) {
    const float x0 = r.getMinX() - t, x1 = r.getMaxX() + t;
    const float y0 = r.getMinY() - t, y1 = r.getMaxY() + t;
    addBox(renderer, x0, y0, x1, r.getMinY(), color);        // bottom
    addBox(renderer, x0, r.getMaxY(), x1, y1, color);        // top
    addBox(renderer, x0, r.getMinY(), r.getMinX(), r.getMaxY(), color);  // left
    addBox(renderer, r.getMaxX(), r.getMinY(), x1, r.getMaxY(), color);  // right
}

}  // namespace

FocusHighlight* FocusHighlight::create() {
    auto* node = new FocusHighlight();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void FocusHighlight::draw(Renderer& renderer, const AffineTransform&) {
    Rect r;
    if (!FocusNavigator::getInstance()->getHighlightRect(r)) return;
    ++_frames;
    const float h = Director::getInstance()->getWinSize().height;
    const float band = std::max(3.f, std::round(h * 0.006f));
    const float gap = std::max(3.f, std::round(h * 0.006f));
    // Around the target with a little air, the dark band outside the bright one.
    Rect inner(r.origin.x - gap, r.origin.y - gap, r.size.width + 2.f * gap, r.size.height + 2.f * gap);
    Rect outer(inner.origin.x - band, inner.origin.y - band, inner.size.width + 2.f * band,
               inner.size.height + 2.f * band);
    const float pulse = 0.5f + 0.5f * std::sin(float(_frames) * 0.1f);
    addFrame(renderer, outer, std::max(2.f, band * 0.6f), premultiplied(0, 0, 0, 140));
    addFrame(renderer, inner, band, premultiplied(255, 214, 60, uint8_t(200.f + 55.f * pulse)));
}

}  // namespace eng
