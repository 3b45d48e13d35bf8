/*
 * Tests shapes and masses before Box2D sees them and answers with a reason, or an empty string
 * when they pass. The polygon test runs in stages that each rely on the one before: finite points,
 * welding, hull, edge lengths, area. Mass tests share one rule, that inertia moved to the centre
 * of mass must stay clearly positive. The class keeps no state, apart from the running sums a
 * MassSum holds.
 */
#include "rube/RubeShapeCheck.h"

#include <cmath>

namespace {

std::string countOf(size_t n) {
    return std::to_string(n) + (n == 1 ? " point" : " points");
}

bool finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Inertia about the centre, as Box2D derives it: I - m |c|^2.
std::string checkCentralInertia(float inertiaAtOrigin, float mass, const b2Vec2& center) {
    if (!std::isfinite(inertiaAtOrigin) || !std::isfinite(mass) || !finite(center))
        return "mass is not finite";
    // With I = 10, mass = 2 and centre (2, 0) this is 10 - 8 = 2, which passes; with centre (3, 0)
    // it is -8 and is refused.
    float central = inertiaAtOrigin - mass * b2Dot(center, center);
    if (!(central > 0.0f) || central < RubeShapeCheck::kMinInertiaShare * inertiaAtOrigin)
        return "rotational inertia about the centre of mass is not positive";
    return std::string();
}

}  // namespace

std::string RubeShapeCheck::polygon(const std::vector<b2Vec2>& points) {
    const int count = static_cast<int>(points.size());
    // The upper bound also protects the fixed arrays below, which hold b2_maxPolygonVertices
    // entries.
    if (count < 3 || count > b2_maxPolygonVertices)
        return "polygon has " + countOf(static_cast<size_t>(count)) + " (3 to 8 allowed)";
    for (const b2Vec2& p : points)
        if (!finite(p)) return "polygon point is not finite";

    // Welding, exactly as b2PolygonShape::Set does it.
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    // Half the slop, squared: 0.0025 * 0.0025 = 6.25e-6, to compare with squared distances.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            // Compared with kept points only. For x = 0, 0.002 and 0.004 the second is welded to
            // the first, while the third is 0.004 from it and stays.
            if (b2DistanceSquared(points[i], ps[j]) < weld) {
                unique = false;
                break;
            }
        }
        if (unique) ps[n++] = points[i];
    }
    if (n < 3) return "polygon has fewer than 3 distinct points";

    // Gift wrap, as Set does it, but guarded: a wrap that does not close
    // within 8 steps would overrun Box2D's array.
    int i0 = 0;
    // Start at the rightmost point, the lower one on a tie, which is certain to be a corner of the
    // hull.
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= b2_maxPolygonVertices) return "polygon hull does not close";
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate may not be the current point itself, or r would be zero and the cross
            // product would tell nothing.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            // Negative means j lies clockwise of the candidate and takes over: r = (0, 1) and v =
            // (1, 0) give -1. The hull so runs counter-clockwise.
            float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            // Of points in one line the farthest wins, so points in the middle of a side drop out.
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return "polygon has collinear points";

    b2Vec2 hv[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i) hv[i] = ps[hull[i]];
    for (int i = 0; i < m; ++i) {
        b2Vec2 e = hv[i + 1 < m ? i + 1 : 0] - hv[i];
        // Written as a negated comparison so that NaN is refused too.
        if (!(e.LengthSquared() > b2_epsilon * b2_epsilon)) return "polygon has a zero-length edge";
    }
    // Area in double, from the same float points, with a real margin over the
    // epsilon that b2PolygonShape's centroid and mass sums assert on.
    double area = 0.0;
    // A fan of triangles from the first corner; a unit square gives 0.5 + 0.5 = 1.
    for (int i = 1; i + 1 < m; ++i) {
        double ax = double(hv[i].x) - hv[0].x, ay = double(hv[i].y) - hv[0].y;
        double bx = double(hv[i + 1].x) - hv[0].x, by = double(hv[i + 1].y) - hv[0].y;
        area += 0.5 * (ax * by - ay * bx);
    }
    if (!(area >= kMinPolygonArea)) return "polygon has collinear points (no area)";
    return std::string();
}

std::string RubeShapeCheck::edge(const b2Vec2& a, const b2Vec2& b) {
    if (!finite(a) || !finite(b)) return "edge point is not finite";
    // Both sides are squared, which saves the root.
    if (!(b2DistanceSquared(a, b) > b2_linearSlop * b2_linearSlop))
        return "edge is shorter than 0.005 m";
    return std::string();
}

std::string RubeShapeCheck::chain(const std::vector<b2Vec2>& pts, bool loop) {
    const size_t minCount = loop ? 3 : 2;
    const char* what = loop ? "loop" : "chain";
    if (pts.size() < minCount)
        return std::string(what) + " has " + countOf(pts.size()) + " (at least " +
               std::to_string(minCount) + ")";
    for (const b2Vec2& p : pts)
        if (!finite(p)) return std::string(what) + " point is not finite";
    const float slop2 = b2_linearSlop * b2_linearSlop;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (!(b2DistanceSquared(pts[i - 1], pts[i]) > slop2))
            return std::string(what) + " points " + std::to_string(i - 1) + " and " +
                   std::to_string(i) + " are closer than 0.005 m";
    }
    // The loop above never compares the last point with the first, so a loop needs this extra
    // test.
    if (loop && !(b2DistanceSquared(pts.back(), pts.front()) > slop2))
        return "loop's closing edge is shorter than 0.005 m";
    return std::string();
}

b2MassData RubeShapeCheck::MassSum::total() const {
    b2MassData out;
    out.mass = _mass;
    out.I = _inertia;
    b2Vec2 localCenter = _weightedCenter;
    // The sum is weighted by mass: 1 kg at x = 0 and 3 kg at x = 4 give 12, divided by 4 is 3.
    // Without mass there is no division.
    if (_mass > 0.0f) {
        float invMass = 1.0f / _mass;
        localCenter *= invMass;
    }
    out.center = localCenter;
    return out;
}

b2MassData RubeShapeCheck::fixtureMass(const b2Body& body) {
    MassSum sum;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        // Skipped as ResetMassData skips it, so both add the same terms.
        if (f->GetDensity() == 0.0f) continue;
        b2MassData md;
        f->GetMassData(&md);
        sum.add(md);
    }
    return sum.total();
}

std::string RubeShapeCheck::checkFixtureMass(const b2MassData& md, bool fixedRotation) {
    if (!std::isfinite(md.mass) || !std::isfinite(md.I) || !finite(md.center))
        return "mass is not finite";
    // Inertia about the centre is only worked out for a body that can turn.
    if (md.I > 0.0f && !fixedRotation) return checkCentralInertia(md.I, md.mass, md.center);
    return std::string();
}

std::string RubeShapeCheck::checkMassOverride(const b2MassData& md, bool fixedRotation) {
    if (!std::isfinite(md.mass) || !std::isfinite(md.I) || !finite(md.center))
        return "mass data is not finite";
    if (md.mass < 0.0f || md.I < 0.0f) return "mass data is negative";
    // SetMassData turns a mass of 0 into 1 kg, so the test must as well: I = 0.5 with centre (1,
    // 0) then gives -0.5 and is refused.
    float mass = md.mass > 0.0f ? md.mass : 1.0f;
    if (md.I > 0.0f && !fixedRotation) return checkCentralInertia(md.I, mass, md.center);
    return std::string();
}
