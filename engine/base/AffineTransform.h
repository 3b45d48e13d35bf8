/*
 * Maps points, vectors and rectangles through a 2D matrix, and combines or inverts such matrices.
 * Transforms are plain values: each operation returns a new result and leaves its operands alone.
 */
#pragma once
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace eng {

// 2D affine transform [a c tx; b d ty; 0 0 1] applied to column vectors.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (directions, sizes).
    constexpr Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This transform after `first`: result(p) = this(first(p)).
    constexpr AffineTransform operator*(const AffineTransform& first) const {
        // Order matters: translation(10, 0) * scale(2, 2) takes x = 3 to 16, while the reverse
        // product takes it to 26.
        return {a * first.a + c * first.b,   b * first.a + d * first.b,
                a * first.c + c * first.d,   b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A zero determinant has no inverse; the result is then the identity.
        if (det == 0.f) return {};
        float id = 1.f / det;
        // Scale 2 with tx 10 has determinant 4, so the inverse has scale 0.5 and tx -5, taking 16
        // back to 3.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // Bounding box of a transformed rectangle.
    Rect applyRect(const Rect& r) const {
        // All four corners are needed, since rotation or a negative scale can make any of them the
        // extreme one.
        Vec2 p0 = apply({r.getMinX(), r.getMinY()}), p1 = apply({r.getMaxX(), r.getMinY()});
        Vec2 p2 = apply({r.getMinX(), r.getMaxY()}), p3 = apply({r.getMaxX(), r.getMaxY()});
        float minX = std::min(std::min(p0.x, p1.x), std::min(p2.x, p3.x));
        float maxX = std::max(std::max(p0.x, p1.x), std::max(p2.x, p3.x));
        float minY = std::min(std::min(p0.y, p1.y), std::min(p2.y, p3.y));
        float maxY = std::max(std::max(p0.y, p1.y), std::max(p2.y, p3.y));
        return {minX, minY, maxX - minX, maxY - minY};
    }

    static constexpr AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static constexpr AffineTransform scale(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{};

}  // namespace eng
