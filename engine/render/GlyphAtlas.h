#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

// A fixed set of characters of one font and size, rasterised once into one
// texture: each glyph's white ink and, beside it, its dark rim (the ink
// widened by `rim` pixels each way). Text drawn from it costs no rasterising
// and no texture upload when it changes, and all of it batches into one draw
// call. Meant for read-outs whose characters are known (digits, units).
class GlyphAtlas : public Ref {
public:
    struct Glyph {
        bool present = false;
        float advance = 0.f;  // points to the next glyph
        Rect ink;             // in texture pixels, rows top-down
        Rect rim;             // ink rectangle grown by the rim on every side
    };

    // Autoreleased; nullptr when no character could be rasterised. Characters
    // are bytes (ASCII); others in `characters` are ignored.
    static GlyphAtlas* create(const std::string& fontFamily, float fontSize,
                              const std::string& characters, int rim);

    Texture2D* getTexture() const { return _texture.get(); }
    const Glyph& glyph(unsigned char c) const { return _glyphs[c]; }
    // Height of a line of text (points), the rim not included.
    float getLineHeight() const { return _lineHeight; }
    int getRim() const { return _rim; }

private:
    GlyphAtlas() = default;
    bool init(const std::string& fontFamily, float fontSize, const std::string& characters,
              int rim);

    RefPtr<Texture2D> _texture;
    std::array<Glyph, 256> _glyphs{};
    float _lineHeight = 0.f;
    int _rim = 0;
};

}  // namespace eng
