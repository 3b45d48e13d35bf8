/*
 * Provides a plain width and height value with exact comparison and uniform scaling.
 */
#pragma once

namespace eng {

// Width and height in points.
struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Floats are compared without tolerance, so sizes reached by different arithmetic may differ.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }

    static const Size ZERO;
};

inline const Size Size::ZERO{0.f, 0.f};

}  // namespace eng
