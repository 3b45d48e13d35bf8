#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextRenderer.h"

namespace eng {

namespace {

constexpr int kPadding = 1;  // empty pixels between cells, so filtering never bleeds
constexpr int kMaxRim = 16;

}  // namespace

GlyphAtlas* GlyphAtlas::create(const std::string& fontFamily, float fontSize,
                               const std::string& characters, int rim) {
    auto* atlas = new GlyphAtlas();
    if (!atlas->init(fontFamily, fontSize, characters, rim)) {
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

bool GlyphAtlas::init(const std::string& fontFamily, float fontSize,
                      const std::string& characters, int rim) {
    _rim = std::clamp(rim, 0, kMaxRim);
    struct Cell {
        unsigned char c;
        RefPtr<Texture2D> ink;
    };
    std::vector<Cell> cells;
    bool seen[256] = {};
    int width = kPadding, height = 1;
    for (char ch : characters) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c > 126 || seen[c]) continue;
        seen[c] = true;
        Texture2D* ink = TextRenderer::renderText(std::string(1, ch), fontFamily, fontSize);
        if (!ink || ink->getPixelsWide() <= 1) continue;
        if (c == ' ') {
            // Room, nothing to draw.
            _glyphs[c].advance = float(ink->getPixelsWide());
            continue;
        }
        cells.push_back({c, RefPtr<Texture2D>(ink)});
        const int w = ink->getPixelsWide(), h = ink->getPixelsHigh();
        width += (w + kPadding) + (w + 2 * _rim + kPadding);
        height = std::max(height, h + 2 * _rim + 2 * kPadding);
    }
    if (cells.empty() || width > Image::kMaxDimension) {
        log("GlyphAtlas: no glyphs of '%s' at %.1f", fontFamily.c_str(), double(fontSize));
        return false;
    }
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4, 0);
    // How far the rim's disc reaches sideways in each of its rows.
    int discReach[2 * kMaxRim + 1] = {};
    for (int dy = -_rim; dy <= _rim; ++dy) {
        int reach = 0;
        while ((reach + 1) * (reach + 1) + dy * dy <= _rim * _rim + _rim) ++reach;
        discReach[dy + _rim] = reach;
    }
    int x = kPadding;
    for (const Cell& cell : cells) {
        const Texture2D& ink = *cell.ink;
        const int w = ink.getPixelsWide(), h = ink.getPixelsHigh();
        const PixelBuffer& src = ink.getPixels();
        Glyph& g = _glyphs[cell.c];
        g.present = true;
        g.advance = float(w);
        _lineHeight = std::max(_lineHeight, float(h));
        // The ink as rendered (white, premultiplied).
        for (int y = 0; y < h; ++y) {
            std::copy_n(&src[std::size_t(y) * w * 4], std::size_t(w) * 4,
                        &pixels[(std::size_t(y + kPadding) * width + x) * 4]);
        }
        g.ink = Rect(float(x), float(kPadding), float(w), float(h));
        x += w + kPadding;
        // The rim: black, its coverage the most ink within `rim` pixels
        // (dx^2 + dy^2 <= rim^2 + rim), each row of that disc a run of
        // pixels clipped to the glyph once, not tested pixel by pixel.
        const int rw = w + 2 * _rim, rh = h + 2 * _rim;
        for (int ry = 0; ry < rh; ++ry) {
            for (int rx = 0; rx < rw; ++rx) {
                uint8_t best = 0;
                for (int dy = -_rim; dy <= _rim && best < 255; ++dy) {
                    const int sy = ry - _rim + dy;
                    if (sy < 0 || sy >= h) continue;
                    const int reach = discReach[dy + _rim];
                    const int from = std::max(0, rx - _rim - reach);
                    const int to = std::min(w - 1, rx - _rim + reach);
                    const uint8_t* alpha = &src[std::size_t(sy) * w * 4 + 3];
                    for (int sx = from; sx <= to && best < 255; ++sx)
                        best = std::max(best, alpha[sx * 4]);
                }
                pixels[(std::size_t(ry + kPadding) * width + x + rx) * 4 + 3] = best;
            }
        }
        g.rim = Rect(float(x), float(kPadding), float(rw), float(rh));
        x += rw + kPadding;
    }
    _texture.reset(Texture2D::createWithRGBA(pixels.data(), width, height));
    if (!_texture) return false;
    _texture->setAntiAliasTexParameters();
    // A space is as wide as a digit when the set has none of its own.
    if (_glyphs[' '].advance <= 0.f) {
        _glyphs[' '].advance = _glyphs['0'].present ? _glyphs['0'].advance * 0.5f : fontSize * 0.3f;
    }
    return true;
}

}  // namespace eng
