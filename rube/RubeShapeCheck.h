#pragma once
#include <box2d/box2d.h>

#include <string>
#include <vector>

// Box2D keeps its assertions on in Debian's build, so every shape and every
// mass a scene file asks for is checked here first. The checks repeat Box2D's
// own float arithmetic (welding, gift wrap, mass sums) so that "accepted here"
// means "Box2D will not assert", with a margin on top where rounding could
// tip a near-degenerate case. Each returns why the item is refused, or "".
class RubeShapeCheck {
public:
    // 3 to 8 points: Box2D's welding leaves at least 3, its hull closes with
    // 3 or more vertices, and the area is real.
    static std::string polygon(const std::vector<b2Vec2>& points);
    static std::string edge(const b2Vec2& a, const b2Vec2& b);
    // Every edge longer than the linear slop; a loop's closing edge too.
    static std::string chain(const std::vector<b2Vec2>& points, bool loop);

    // ResetMassData's sums over a dynamic body's fixtures, in the same order
    // and precision: fed each fixture's mass data in the body's list order
    // (newest first), those of no density left out.
    class MassSum {
    public:
        void add(const b2MassData& fixture) {
            _mass += fixture.mass;
            _weightedCenter += fixture.mass * fixture.center;
            _inertia += fixture.I;
        }
        // Mass (kg), centre (local), inertia about the body origin (kg m^2).
        b2MassData total() const;

    private:
        float _mass = 0.0f;
        float _inertia = 0.0f;
        b2Vec2 _weightedCenter = b2Vec2_zero;
    };
    // What b2Body::ResetMassData would compute from the fixtures of a dynamic
    // body.
    static b2MassData fixtureMass(const b2Body& body);
    // Why ResetMassData would assert on a dynamic body whose fixtures sum to
    // `md` (mass, centre, inertia about the origin, summed as it sums them).
    static std::string checkFixtureMass(const b2MassData& md, bool fixedRotation);
    // Why SetMassData(md) would assert.
    static std::string checkMassOverride(const b2MassData& md, bool fixedRotation);

    // Hull area below this (m^2) counts as none: far above Box2D's own
    // epsilon, far below anything a level would draw.
    static constexpr float kMinPolygonArea = 1e-6f;
    // The rotational inertia about the centre must keep this share of the
    // inertia about the origin, or float rounding decides its sign.
    static constexpr float kMinInertiaShare = 1e-6f;
};
