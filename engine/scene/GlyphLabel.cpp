/*
 * Draws one line of text as textured quads cut from a shared glyph atlas. Setters only store
 * values and mark the quads stale; draw rebuilds them when needed and submits them. Quads are
 * stored already transformed to world points and tinted, so buildQuads also records the transform,
 * opacity and colour it used, and draw compares these with the current ones. A label that moves
 * therefore rebuilds on each draw, while a still one just resubmits.
 */
#include "engine/scene/GlyphLabel.h"

#include <cstring>

#include "engine/render/Renderer.h"

namespace eng {

namespace {

constexpr uint8_t kRimAlpha = 235;
constexpr uint8_t kShadowAlpha = 110;

// Multiplies two values in 0..255 as fractions, rounded to nearest: 235 at opacity 128 gives
// (30080 + 127) / 255 = 118.
uint8_t scaled(uint8_t v, uint8_t a) { return uint8_t((unsigned(v) * a + 127u) / 255u); }

// Bit for bit: a transform that merely compares equal (0 and -0) would
// give quads that differ in the sign of a zero.
bool sameTransform(const AffineTransform& x, const AffineTransform& y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace

GlyphLabel* GlyphLabel::create(GlyphAtlas* atlas, const std::string& text, std::size_t capacity) {
    auto* label = new GlyphLabel();
    if (!label->init(atlas, text, capacity)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool GlyphLabel::init(GlyphAtlas* atlas, const std::string& text, std::size_t capacity) {
    if (!atlas || !atlas->getTexture() || !Node::init()) return false;
    _atlas.reset(atlas);
    _text.reserve(capacity);
    // Each character needs up to three quads: shadow, rim and ink. A capacity of 32 reserves 96.
    _quads.reserve(capacity * 3);
    setAnchorPoint(Vec2(0.f, 0.f));
    setString(text.c_str());
    return true;
}

void GlyphLabel::setString(const char* text) {
    if (!text) text = "";
    if (_text == text) return;
    _text.assign(text);
    _quadsStale = true;
    float width = 0.f;
    // The text is read byte by byte, one glyph per byte. The cast keeps bytes above 127 from
    // turning negative where char is signed.
    for (char c : _text) width += _atlas->glyph(static_cast<unsigned char>(c)).advance;
    setContentSize(Size(width, _atlas->getLineHeight()));
}

void GlyphLabel::setShadowOffset(float points) {
    _shadowOffset = points;
    _quadsStale = true;
}

// x and y give the lower left corner in node space, and the quad is as many points wide and high
// as the source rect has texels. Node y runs up but v runs down, so the top corners take v0.
void GlyphLabel::addGlyphQuad(const AffineTransform& m, const Rect& source, float x, float y,
                              const Color4B& color) {
    const Texture2D* tex = _atlas->getTexture();
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    const float u0 = source.getMinX() / tw, u1 = source.getMaxX() / tw;
    const float v0 = source.getMinY() / th, v1 = source.getMaxY() / th;
    const float x1 = x + source.size.width, y1 = y + source.size.height;
    Quad q;
    q.bl.position = m.apply(Vec2(x, y));
    q.br.position = m.apply(Vec2(x1, y));
    q.tl.position = m.apply(Vec2(x, y1));
    q.tr.position = m.apply(Vec2(x1, y1));
    q.tl.texCoords = {u0, v0};
    q.tr.texCoords = {u1, v0};
    q.bl.texCoords = {u0, v1};
    q.br.texCoords = {u1, v1};
    q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
    _quads.push_back(q);
}

void GlyphLabel::buildQuads(const AffineTransform& m) {
    // clear keeps the vector's storage, so rebuilding within the reserved capacity does not
    // allocate.
    _quads.clear();
    _quadsStale = false;
    _quadsTransform = m;
    _quadsOpacity = getDisplayedOpacity();
    _quadsColor = getDisplayedColor();
    const uint8_t a = _quadsOpacity;
    const Color3B& c = _quadsColor;
    // Colour is multiplied by alpha here because draw blends with ALPHA_PREMULTIPLIED.
    const Color4B ink(scaled(c.r, a), scaled(c.g, a), scaled(c.b, a), a);
    // The rim texels are black with coverage in alpha: the tint only scales alpha.
    const uint8_t rimA = scaled(kRimAlpha, a), shadowA = scaled(kShadowAlpha, a);
    const Color4B rim(rimA, rimA, rimA, rimA), shadow(shadowA, shadowA, shadowA, shadowA);
    const float r = float(_atlas->getRim());
    // Shadow, then rim, then ink, each over the whole text, so that one
    // glyph's rim never covers its neighbour's ink.
    for (int pass = _shadowOffset > 0.f ? 0 : 1; pass < 3; ++pass) {
        float pen = 0.f;
        for (char ch : _text) {
            const GlyphAtlas::Glyph& g = _atlas->glyph(static_cast<unsigned char>(ch));
            if (g.present) {
                if (pass == 0)
                    addGlyphQuad(m, g.rim, pen - r + _shadowOffset, -r - _shadowOffset, shadow);
                else if (pass == 1)
                    addGlyphQuad(m, g.rim, pen - r, -r, rim);
                else
                    addGlyphQuad(m, g.ink, pen, 0.f, ink);
            }
            // The pen moves for absent glyphs too, which keeps it in step with the width summed in
            // setString.
            pen += g.advance;
        }
    }
}

void GlyphLabel::draw(Renderer& renderer, const AffineTransform& m) {
    if (_text.empty()) return;
    if (_quadsStale || !sameTransform(m, _quadsTransform) ||
        _quadsOpacity != getDisplayedOpacity() || _quadsColor != getDisplayedColor())
        buildQuads(m);
    Texture2D* texture = _atlas->getTexture();
    // The global order is not baked into the quads, so it is read afresh and its changes need no
    // rebuild.
    const float z = getGlobalZOrder();
    for (const Quad& q : _quads) renderer.addQuad(texture, q, z, BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace eng
