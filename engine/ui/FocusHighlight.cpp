/*
 * Draws the focus frame as two rounded rings of triangles, a wide dark one first and a narrower
 * bright one over it, around the rectangle the FocusNavigator reports for this frame. Sizes follow
 * the window height, with small minimums so the frame stays visible in a low window. Both rings
 * are built in the same member arrays, one after the other.
 */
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
    // Adding 127 rounds to the nearest value instead of down: 214 at alpha 212 is 45368 / 255 =
    // 177.9 and becomes 178, not 177.
    auto mul = [a](uint8_t c) { return uint8_t((unsigned(c) * a + 127u) / 255u); };
    return Color4B(mul(r), mul(g), mul(b), a);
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

void FocusHighlight::addRing(Renderer& renderer, const Rect& r, float radius, float thickness,
                             const Color4B& color) {
    // Corner centres anticlockwise from the top right, each sweeping a quarter turn.
    const Vec2 centres[4] = {Vec2(r.getMaxX() - radius, r.getMaxY() - radius),
                             Vec2(r.getMinX() + radius, r.getMaxY() - radius),
                             Vec2(r.getMinX() + radius, r.getMinY() + radius),
                             Vec2(r.getMaxX() - radius, r.getMinY() + radius)};
    int n = 0;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the quarter turn are included, so a corner has kCornerSteps + 1 points. The
        // last point of one corner and the first of the next share a direction but not a centre;
        // the quad between them is the straight side.
        for (int step = 0; step <= kCornerSteps; ++step) {
            const float a = (float(corner) + float(step) / float(kCornerSteps)) * 1.57079633f;
            const Vec2 dir(std::cos(a), std::sin(a));
            V2F_C4B_T2F& in = _vertices[std::size_t(2 * n)];
            V2F_C4B_T2F& out = _vertices[std::size_t(2 * n + 1)];
            in.position = centres[corner] + dir * radius;
            out.position = centres[corner] + dir * (radius + thickness);
            in.color = out.color = color;
            ++n;
        }
    }
    for (int i = 0; i < kRingPoints; ++i) {
        const uint16_t a = uint16_t(2 * i), b = uint16_t(2 * i + 1);
        // The modulo joins the last pair of points to the first, which closes the ring.
        const uint16_t c = uint16_t(2 * ((i + 1) % kRingPoints)), d = uint16_t(c + 1);
        uint16_t* t = &_indices[std::size_t(6 * i)];
        t[0] = a; t[1] = b; t[2] = c;
        t[3] = c; t[4] = b; t[5] = d;
    }
    renderer.addTriangles(nullptr, _vertices.data(), int(_vertices.size()), _indices.data(),
                          int(_indices.size()), kGlobalZ, BlendFunc::ALPHA_PREMULTIPLIED);
}

void FocusHighlight::draw(Renderer& renderer, const AffineTransform&) {
    Rect r;
    if (!FocusNavigator::getInstance()->getHighlightRect(r)) return;
    ++_frames;
    const float h = Director::getInstance()->getWinSize().height;
    const float band = std::max(3.f, std::round(h * 0.01f));
    const float gap = std::max(2.f, std::round(h * 0.005f));
    const Rect inner(r.origin.x - gap, r.origin.y - gap, r.size.width + 2.f * gap, r.size.height + 2.f * gap);
    const float w = inner.size.width, ht = inner.size.height;
    // Round around a round button, gently rounded around anything longer.
    const float shortSide = std::min(w, ht);
    // At a height of 720, an inner rectangle of 108 x 98 counts as round (10 < 16.2 and 108 < 252)
    // and gets radius 49.
    const bool round = std::fabs(w - ht) < 0.15f * std::max(w, ht) && std::max(w, ht) < 0.35f * h;
    const float radius = round ? shortSide * 0.5f : std::min(shortSide * 0.5f, h * 0.03f);
    const float pulse = 0.5f + 0.5f * std::sin(float(_frames) * 0.1f);
    // A dark edge each side of the bright band.
    const float edge = std::max(2.f, std::round(band * 0.5f));
    // At a height of 720, band is 7 and edge 4: the dark ring starts 4 inside the bright one and
    // is 15 wide, so it ends 4 beyond it.
    const Rect dark(inner.origin.x + edge, inner.origin.y + edge, w - 2.f * edge, ht - 2.f * edge);
    addRing(renderer, dark, std::max(0.f, radius - edge), band + 2.f * edge, premultiplied(0, 0, 0, 140));
    addRing(renderer, inner, radius, band, premultiplied(255, 214, 60, uint8_t(205.f + 50.f * pulse)));
}

}  // namespace eng
