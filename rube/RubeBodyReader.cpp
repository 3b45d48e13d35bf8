/*
 * Turns one JSON body and its fixtures into a plan entry; nothing is created in a Box2D world
 * here. read() takes the body's own members first, then hands each element of the fixture array to
 * readFixture(), which lets readShape() build the Box2D shape inside the plan. The budget is
 * shared between calls, so the vertices and fixtures one body takes are gone for the bodies read
 * after it. Problems gather in a member reader and end as a line in `skipped`. The mass from
 * fixtures is judged last, since it depends on which fixtures were kept.
 */
#include "rube/RubeBodyReader.h"

#include "rube/RubeLabel.h"
#include "rube/RubeLimits.h"
#include "rube/RubeMemberReader.h"
#include "rube/RubeNumbers.h"
#include "rube/RubeShapeCheck.h"

#include <algorithm>
#include <climits>

namespace {

const b2Vec2 kZero(0.0f, 0.0f);

// Where a file gives no ghost vertex, continue the end edge straight on.
b2Vec2 extrapolate(const b2Vec2& end, const b2Vec2& inner) {
    // With end (10, 2) and inner (8, 1) this gives (12, 3), a ghost edge in line with the last
    // real one, so the chain has no corner at its end.
    return end + (end - inner);
}

// Set() starts its hull at the rightmost point; turn it back to start where
// the file does, so a polygon written out and read again keeps its order.
void startHullAt(b2PolygonShape& polygon, const b2Vec2& first) {
    // Set() may drop points that are too close or lie on a straight side, so the count is taken
    // from the polygon, not from the file. If `first` was dropped, nothing matches and the order
    // stays as Set() left it.
    const int32 n = polygon.m_count;
    for (int32 k = 1; k < n; ++k) {
        if (!(polygon.m_vertices[k] == first)) continue;
        // Normal i belongs to the edge from vertex i to i + 1, so both arrays must turn by the
        // same k. A hull A B C D with first point C has k = 2 and becomes C D A B.
        std::rotate(polygon.m_vertices, polygon.m_vertices + k, polygon.m_vertices + n);
        std::rotate(polygon.m_normals, polygon.m_normals + k, polygon.m_normals + n);
        return;
    }
}

// Takes `count` vertices from what the scene has left; false (with the
// fixture failed) past the limit.
bool takeVertices(RubeMemberReader& r, std::size_t count, int& left) {
    // `left` must not be negative, because the cast would turn it into a huge limit. The
    // subtraction below keeps to that, as it never takes more than is left.
    if (count > static_cast<std::size_t>(left)) {
        r.fail("over the limit of " + std::to_string(RubeLimits::kMaxVertices) + " vertices per scene");
        // Once one shape overruns, the rest is given up too: with 10 left, a shape of 12 fails,
        // and so does a later one of 4 that would have fitted.
        left = 0;
        return false;
    }
    left -= static_cast<int>(count);
    return true;
}

// The shape a fixture asks for, checked, made in `parts`; r.ok() says whether it was.
void readShape(RubeMemberReader& r, RubeScenePlan::Fixture& parts, int& verticesLeft) {
    using Kind = RubeScenePlan::ShapeKind;
    const float bound = RubeLimits::kMaxCoord;
    // The shape members are tried in a fixed order: circle, polygon, edge, chain, loop. The first
    // one found decides, and others in the same fixture are ignored.
    if (r.has("circle")) {
        const Json::Value& c = r.value("circle");
        if (!c.isObject()) return r.fail("circle is not an object");
        // The nested reader keeps its own failure state. The caller asks only `r`, so each branch
        // has to pass the nested problem on to it.
        RubeMemberReader cr(c);
        float radius = cr.getFloat("radius", 0.0f, 0.0f, RubeLimits::kMaxRadius);
        b2Vec2 center = cr.getVec("center", kZero, bound);
        if (!cr.ok()) return r.fail("circle " + cr.problem());
        // A missing radius reads as 0 and is refused here; the negated comparison would also catch
        // a NaN.
        if (!(radius > 0.0f)) return r.fail("circle radius is not positive");
        parts.circle.m_radius = radius;
        parts.circle.m_p = center;
        parts.kind = Kind::Circle;
        return;
    }
    if (r.has("polygon")) {
        const Json::Value& p = r.value("polygon");
        if (!p.isObject()) return r.fail("polygon is not an object");
        RubeMemberReader pr(p);
        std::vector<b2Vec2> pts;
        if (!pr.getVecList("vertices", pts, bound)) return r.fail("polygon has no vertices");
        if (!pr.ok()) return r.fail("polygon " + pr.problem());
        // Vertices are charged before the shape is checked, so a polygon refused further down has
        // still used up its share.
        if (!takeVertices(r, pts.size(), verticesLeft)) return;
        // Two points are how the editor saves an edge.
        if (pts.size() == 2) {
            std::string why = RubeShapeCheck::edge(pts[0], pts[1]);
            if (!why.empty()) return r.fail(why);
            parts.edge.SetTwoSided(pts[0], pts[1]);
            parts.kind = Kind::Edge;
            return;
        }
        // This has to come before Set(), which asserts on a bad vertex count or a degenerate hull
        // instead of reporting it.
        std::string why = RubeShapeCheck::polygon(pts);
        if (!why.empty()) return r.fail(why);
        parts.polygon.Set(pts.data(), static_cast<int32>(pts.size()));
        startHullAt(parts.polygon, pts[0]);
        parts.kind = Kind::Polygon;
        return;
    }
    if (r.has("edge")) {
        const Json::Value& e = r.value("edge");
        if (!e.isObject()) return r.fail("edge is not an object");
        RubeMemberReader er(e);
        b2Vec2 v1 = er.getVec("vertex1", kZero, bound);
        b2Vec2 v2 = er.getVec("vertex2", kZero, bound);
        bool has0 = er.getBool("hasVertex0", false);
        bool has3 = er.getBool("hasVertex3", false);
        b2Vec2 v0 = er.getVec("vertex0", kZero, bound);
        b2Vec2 v3 = er.getVec("vertex3", kZero, bound);
        if (!er.ok()) return r.fail("edge " + er.problem());
        std::string why = RubeShapeCheck::edge(v1, v2);
        if (!why.empty()) return r.fail(why);
        // With both neighbours given it is a piece of a smooth one-sided
        // outline, as chains are in this Box2D; otherwise a plain segment.
        if (has0 && has3)
            parts.edge.SetOneSided(v0, v1, v2, v3);
        else
            parts.edge.SetTwoSided(v1, v2);
        parts.kind = Kind::Edge;
        return;
    }
    // A fixture that holds both members is read as an open chain.
    const bool loop = !r.has("chain") && r.has("loop");
    if (r.has("chain") || loop) {
        const char* key = loop ? "loop" : "chain";
        const Json::Value& c = r.value(key);
        if (!c.isObject()) return r.fail(std::string(key) + " is not an object");
        RubeMemberReader cr(c);
        std::vector<b2Vec2> pts;
        if (!cr.getVecList("vertices", pts, bound)) return r.fail(std::string(key) + " has no vertices");
        bool hasPrev = cr.getBool("hasPrevVertex", false);
        bool hasNext = cr.getBool("hasNextVertex", false);
        b2Vec2 prev = cr.getVec("prevVertex", kZero, bound);
        b2Vec2 next = cr.getVec("nextVertex", kZero, bound);
        if (!cr.ok()) return r.fail(std::string(key) + " " + cr.problem());
        if (!takeVertices(r, pts.size(), verticesLeft)) return;
        // CreateLoop() and CreateChain() assert on too few vertices or on neighbours that are too
        // close, and the extrapolation below reads the second point from each end, so the list is
        // checked first.
        std::string why = RubeShapeCheck::chain(pts, loop);
        if (!why.empty()) return r.fail(why);
        const int32 n = static_cast<int32>(pts.size());
        // A chain shape owns a heap array that its destructor frees, so a plain member copy would
        // free it twice. Sharing one object by pointer avoids that.
        auto chain = std::make_shared<b2ChainShape>();
        if (loop) {
            // A loop takes its ghost vertices from its own points, so the previous and next
            // vertices read above are not used.
            chain->CreateLoop(pts.data(), n);
        } else {
            // The flag alone is not enough: with hasPrevVertex set but no prevVertex, `prev` would
            // be the default (0, 0) and bend the chain's end towards the origin.
            if (!hasPrev || !cr.has("prevVertex")) prev = extrapolate(pts[0], pts[1]);
            if (!hasNext || !cr.has("nextVertex")) next = extrapolate(pts[n - 1], pts[n - 2]);
            if (!RubeNumbers::isFinite(prev) || !RubeNumbers::isFinite(next))
                return r.fail("chain ghost vertex is not finite");
            chain->CreateChain(pts.data(), n, prev, next);
        }
        parts.chain = std::move(chain);
        parts.kind = Kind::Chain;
        return;
    }
    r.fail("has no shape");
}

}  // namespace

// On false, `out` may be half filled and must be dropped; the reason has then been added to
// `skipped`.
bool RubeBodyReader::readFixture(const std::string& label, const Json::Value& value,
                                 const RubeScenePlan::Body& body, int bodyKey,
                                 std::vector<std::string>& skipped, RubeSceneBudget& budget,
                                 RubeScenePlan::Fixture& out) {
    if (!value.isObject()) {
        skipped.push_back(label + ": not an object");
        return false;
    }
    RubeMemberReader r(value);
    out.name = r.getString("name");
    b2FixtureDef& def = out.def;
    def.friction = r.getFloat("friction", 0.0f, 0.0f, RubeLimits::kMaxFactor);
    def.restitution = r.getFloat("restitution", 0.0f, 0.0f, RubeLimits::kMaxFactor);
    def.restitutionThreshold =
        r.getFloat("restitutionThreshold", def.restitutionThreshold, 0.0f, RubeLimits::kMaxSpeed);
    out.density = r.getFloat("density", 0.0f, 0.0f, RubeLimits::kMaxFactor);
    def.isSensor = r.getBool("sensor", false);
    // The ranges are those of the 16-bit filter fields, so the casts lose nothing. The defaults,
    // category 1, every mask bit and group 0, are Box2D's own and let the fixture collide with
    // everything that accepts it.
    def.filter.categoryBits = static_cast<uint16>(r.getInt("filter-categoryBits", 1, 0, 0xFFFF));
    def.filter.maskBits = static_cast<uint16>(r.getInt("filter-maskBits", 0xFFFF, 0, 0xFFFF));
    def.filter.groupIndex = static_cast<int16>(r.getInt("filter-groupIndex", 0, -32768, 32767));
    // A fixture with a bad plain member stops before its shape is read and so takes no vertices
    // from the budget.
    if (r.ok()) readShape(r, out, budget.vertices);
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }
    std::string why;
    // This needs the finished shape as well as the body's position, angle and type, which read()
    // must have filled in before its fixture loop.
    if (!budget.overlaps.admit(out.shape(), body.transform(), bodyKey, body.def.type, def.filter, why)) {
        skipped.push_back(label + ": " + why);
        return false;
    }
    // Density goes in after the fixture is made, so that the body's mass is
    // worked out once, with all its fixtures on.
    def.density = 0.0f;
    out.properties.readJson(r.value("customProperties"), label, skipped);
    return true;
}

bool RubeBodyReader::read(int index, const Json::Value& value, std::vector<std::string>& skipped,
                          RubeSceneBudget& budget, RubeScenePlan::Body& out) {
    out = RubeScenePlan::Body();
    // The key is a running count, not `index`, which may be -1 for more than one body. It advances
    // for left-out bodies too, so no two bodies read with one budget share a key.
    const int bodyKey = budget.bodiesRead++;
    const std::string label = RubeLabel::item("body", index, value);
    if (!value.isObject()) {
        skipped.push_back(label + ": not an object");
        return false;
    }
    RubeMemberReader r(value);
    out.name = r.getString("name");
    b2BodyDef& def = out.def;
    // 0, 1 and 2 are Box2D's static, kinematic and dynamic, so the range keeps the cast within the
    // enum.
    def.type = static_cast<b2BodyType>(r.getInt("type", 0, 0, 2));
    def.position = r.getVec("position", kZero, RubeLimits::kMaxCoord);
    def.angle = r.getFloat("angle", 0.0f, -RubeLimits::kMaxAngle, RubeLimits::kMaxAngle);
    def.linearVelocity = r.getVec("linearVelocity", kZero, RubeLimits::kMaxSpeed);
    def.angularVelocity =
        r.getFloat("angularVelocity", 0.0f, -RubeLimits::kMaxSpeed, RubeLimits::kMaxSpeed);
    def.linearDamping = r.getFloat("linearDamping", 0.0f, 0.0f, RubeLimits::kMaxFactor);
    def.angularDamping = r.getFloat("angularDamping", 0.0f, 0.0f, RubeLimits::kMaxFactor);
    def.gravityScale =
        r.getFloat("gravityScale", 1.0f, -RubeLimits::kMaxFactor, RubeLimits::kMaxFactor);
    def.bullet = r.getBool("bullet", false);
    def.allowSleep = r.getBool("allowSleep", true);
    // Unlike Box2D's own default, a body without this member starts asleep.
    def.awake = r.getBool("awake", false);
    def.fixedRotation = r.getBool("fixedRotation", false);
    def.enabled = r.getBool("active", true);
    b2MassData& massData = out.massData;
    massData.mass = r.getFloat("massData-mass", 0.0f, 0.0f, RubeLimits::kMaxMass);
    massData.center = r.getVec("massData-center", kZero, RubeLimits::kMaxCoord);
    massData.I = r.getFloat("massData-I", 0.0f, 0.0f, RubeLimits::kMaxInertia);
    const Json::Value& fixtures = r.value("fixture");
    if (!fixtures.isNull() && !fixtures.isArray()) r.fail("fixture is not an array");
    // An explicit mass of 0 means "from the fixtures", as the editor writes it.
    out.massOverride = massData.mass > 0.0f && def.type == b2_dynamicBody;
    // Only dynamic bodies have mass in Box2D, so a mass of 5 on a static body sets no override and
    // is not checked here.
    if (r.ok() && out.massOverride) {
        std::string why = RubeShapeCheck::checkMassOverride(massData, def.fixedRotation);
        if (!why.empty()) r.fail(why);
    }
    // Leaving before the fixture loop means a bad body costs the scene no fixtures or vertices.
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }

    if (fixtures.isArray()) {
        for (Json::ArrayIndex j = 0; j < fixtures.size(); ++j) {
            // A null element ends the list: of [a, null, b] only a is read, and nothing is
            // reported for b.
            if (fixtures[j].isNull()) break;
            // Shapes stacked on one body cost the broad phase the square of
            // their number, even though they never collide with each other.
            if (j >= static_cast<Json::ArrayIndex>(RubeLimits::kMaxFixturesPerBody) || budget.fixtures <= 0) {
                skipped.push_back(label + ": fixtures from " + std::to_string(j) + " on skipped (over the limit of " +
                                  std::to_string(RubeLimits::kMaxFixturesPerBody) + " per body or " +
                                  std::to_string(RubeLimits::kMaxFixtures) + " per scene)");
                break;
            }
            RubeScenePlan::Fixture f;
            const std::string flabel =
                label + " " + RubeLabel::item("fixture", static_cast<int>(j), fixtures[j]);
            if (readFixture(flabel, fixtures[j], out, bodyKey, skipped, budget, f)) {
                // The scene's count drops only for fixtures that are kept, while the limit per
                // body goes by the place j and so counts refused ones as well.
                --budget.fixtures;
                out.fixtures.push_back(std::move(f));
            }
        }
    }
    if (def.type == b2_dynamicBody && !out.massOverride) {
        std::string why = RubeShapeCheck::checkFixtureMass(out.fixtureMass(), def.fixedRotation);
        if (!why.empty()) {
            // What the body's fixtures took from the budget is not given back, and messages about
            // them stay in `skipped`.
            out.fixtures.clear();
            skipped.push_back(label + ": " + why);
            return false;
        }
    }
    out.properties.readJson(r.value("customProperties"), label, skipped);
    return true;
}
