#pragma once
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace eng {

// Texture coordinate (u right, v down, as in the image file).
struct Tex2F {
    float u = 0.f, v = 0.f;
};

// One vertex as the renderer receives it: position in GL points (origin at
// the bottom left of the window, y up), colour and texture coordinate.
struct V2F_C4B_T2F {
    Vec2 position;
    Color4B color;
    Tex2F texCoords;
};

// A sprite quad; corners top-left, bottom-left, top-right, bottom-right.
struct Quad {
    V2F_C4B_T2F tl, bl, tr, br;
};

// Source and destination blend factors, as GL enums.
struct BlendFunc {
    unsigned src;
    unsigned dst;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
};

inline const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1u, 0x0303u};
inline const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302u, 0x0303u};
inline const BlendFunc BlendFunc::ADDITIVE{0x0302u, 1u};

}  // namespace eng
