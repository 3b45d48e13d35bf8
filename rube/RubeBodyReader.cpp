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

// The shape a fixture asks for, checked; `shape` points at one of the members.
struct ShapeParts {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2ChainShape chain;
    const b2Shape* shape = nullptr;
};

// Where a file gives no ghost vertex, continue the end edge straight on.
b2Vec2 extrapolate(const b2Vec2& end, const b2Vec2& inner) {
    return end + (end - inner);
}

// Set() starts its hull at the rightmost point; turn it back to start where
// the file does, so a polygon written out and read again keeps its order.
void startHullAt(b2PolygonShape& polygon, const b2Vec2& first) {
    const int32 n = polygon.m_count;
    for (int32 k = 1; k < n; ++k) {
        if (!(polygon.m_vertices[k] == first)) continue;
        std::rotate(polygon.m_vertices, polygon.m_vertices + k, polygon.m_vertices + n);
        std::rotate(polygon.m_normals, polygon.m_normals + k, polygon.m_normals + n);
        return;
    }
}

// Takes `count` vertices from what the scene has left; false (with the
// fixture failed) past the limit.
bool takeVertices(RubeMemberReader& r, std::size_t count, int& left) {
    if (count > static_cast<std::size_t>(left)) {
        r.fail("over the limit of " + std::to_string(RubeLimits::kMaxVertices) + " vertices per scene");
        left = 0;
        return false;
    }
    left -= static_cast<int>(count);
    return true;
}

void readShape(RubeMemberReader& r, ShapeParts& parts, int& verticesLeft) {
    const float bound = RubeLimits::kMaxCoord;
    if (r.has("circle")) {
        const Json::Value& c = r.value("circle");
        if (!c.isObject()) return r.fail("circle is not an object");
        RubeMemberReader cr(c);
        float radius = cr.getFloat("radius", 0.0f, 0.0f, RubeLimits::kMaxRadius);
        b2Vec2 center = cr.getVec("center", kZero, bound);
        if (!cr.ok()) return r.fail("circle " + cr.problem());
        if (!(radius > 0.0f)) return r.fail("circle radius is not positive");
        parts.circle.m_radius = radius;
        parts.circle.m_p = center;
        parts.shape = &parts.circle;
        return;
    }
    if (r.has("polygon")) {
        const Json::Value& p = r.value("polygon");
        if (!p.isObject()) return r.fail("polygon is not an object");
        RubeMemberReader pr(p);
        std::vector<b2Vec2> pts;
        if (!pr.getVecList("vertices", pts, bound)) return r.fail("polygon has no vertices");
        if (!pr.ok()) return r.fail("polygon " + pr.problem());
        if (!takeVertices(r, pts.size(), verticesLeft)) return;
        // Two points are how the editor saves an edge.
        if (pts.size() == 2) {
            std::string why = RubeShapeCheck::edge(pts[0], pts[1]);
            if (!why.empty()) return r.fail(why);
            parts.edge.SetTwoSided(pts[0], pts[1]);
            parts.shape = &parts.edge;
            return;
        }
        std::string why = RubeShapeCheck::polygon(pts);
        if (!why.empty()) return r.fail(why);
        parts.polygon.Set(pts.data(), static_cast<int32>(pts.size()));
        startHullAt(parts.polygon, pts[0]);
        parts.shape = &parts.polygon;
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
        parts.shape = &parts.edge;
        return;
    }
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
        std::string why = RubeShapeCheck::chain(pts, loop);
        if (!why.empty()) return r.fail(why);
        const int32 n = static_cast<int32>(pts.size());
        if (loop) {
            parts.chain.CreateLoop(pts.data(), n);
        } else {
            if (!hasPrev || !cr.has("prevVertex")) prev = extrapolate(pts[0], pts[1]);
            if (!hasNext || !cr.has("nextVertex")) next = extrapolate(pts[n - 1], pts[n - 2]);
            if (!RubeNumbers::isFinite(prev) || !RubeNumbers::isFinite(next))
                return r.fail("chain ghost vertex is not finite");
            parts.chain.CreateChain(pts.data(), n, prev, next);
        }
        parts.shape = &parts.chain;
        return;
    }
    r.fail("has no shape");
}

}  // namespace

bool RubeBodyReader::readFixture(const std::string& label, const Json::Value& value, b2Body* body,
                                 std::vector<std::string>& skipped, RubeSceneBudget& budget,
                                 Fixture& out) {
    if (!value.isObject()) {
        skipped.push_back(label + ": not an object");
        return false;
    }
    RubeMemberReader r(value);
    out.name = r.getString("name");
    b2FixtureDef def;
    def.friction = r.getFloat("friction", 0.0f, 0.0f, RubeLimits::kMaxFactor);
    def.restitution = r.getFloat("restitution", 0.0f, 0.0f, RubeLimits::kMaxFactor);
    def.restitutionThreshold =
        r.getFloat("restitutionThreshold", def.restitutionThreshold, 0.0f, RubeLimits::kMaxSpeed);
    const float density = r.getFloat("density", 0.0f, 0.0f, RubeLimits::kMaxFactor);
    def.isSensor = r.getBool("sensor", false);
    def.filter.categoryBits = static_cast<uint16>(r.getInt("filter-categoryBits", 1, 0, 0xFFFF));
    def.filter.maskBits = static_cast<uint16>(r.getInt("filter-maskBits", 0xFFFF, 0, 0xFFFF));
    def.filter.groupIndex = static_cast<int16>(r.getInt("filter-groupIndex", 0, -32768, 32767));
    ShapeParts parts;
    if (r.ok()) readShape(r, parts, budget.vertices);
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }
    std::string why;
    if (!budget.overlaps.admit(*parts.shape, *body, def.filter, why)) {
        skipped.push_back(label + ": " + why);
        return false;
    }
    // Density goes in afterwards: CreateFixture would otherwise recompute the
    // body's mass at once, before the whole body has been checked.
    def.shape = parts.shape;
    def.density = 0.0f;
    out.fixture = body->CreateFixture(&def);
    out.fixture->SetDensity(density);
    out.properties.readJson(r.value("customProperties"), label, skipped);
    return true;
}

bool RubeBodyReader::read(int index, const Json::Value& value, b2World* world,
                          std::vector<std::string>& skipped, RubeSceneBudget& budget,
                          Result& out) {
    out = Result();
    const std::string label = RubeLabel::item("body", index, value);
    if (!value.isObject()) {
        skipped.push_back(label + ": not an object");
        return false;
    }
    RubeMemberReader r(value);
    out.name = r.getString("name");
    b2BodyDef def;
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
    def.awake = r.getBool("awake", false);
    def.fixedRotation = r.getBool("fixedRotation", false);
    def.enabled = r.getBool("active", true);
    b2MassData massData;
    massData.mass = r.getFloat("massData-mass", 0.0f, 0.0f, RubeLimits::kMaxMass);
    massData.center = r.getVec("massData-center", kZero, RubeLimits::kMaxCoord);
    massData.I = r.getFloat("massData-I", 0.0f, 0.0f, RubeLimits::kMaxInertia);
    const Json::Value& fixtures = r.value("fixture");
    if (!fixtures.isNull() && !fixtures.isArray()) r.fail("fixture is not an array");
    // An explicit mass of 0 means "from the fixtures", as the editor writes it.
    const bool massOverride = massData.mass > 0.0f;
    if (r.ok() && massOverride && def.type == b2_dynamicBody) {
        std::string why = RubeShapeCheck::checkMassOverride(massData, def.fixedRotation);
        if (!why.empty()) r.fail(why);
    }
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }

    b2Body* body = world->CreateBody(&def);
    if (fixtures.isArray()) {
        for (Json::ArrayIndex j = 0; j < fixtures.size(); ++j) {
            if (fixtures[j].isNull()) break;
            // Shapes stacked on one body cost the broad phase the square of
            // their number, even though they never collide with each other.
            if (j >= static_cast<Json::ArrayIndex>(RubeLimits::kMaxFixturesPerBody) || budget.fixtures <= 0) {
                skipped.push_back(label + ": fixtures from " + std::to_string(j) + " on skipped (over the limit of " +
                                  std::to_string(RubeLimits::kMaxFixturesPerBody) + " per body or " +
                                  std::to_string(RubeLimits::kMaxFixtures) + " per scene)");
                break;
            }
            Fixture f;
            const std::string flabel =
                label + " " + RubeLabel::item("fixture", static_cast<int>(j), fixtures[j]);
            if (readFixture(flabel, fixtures[j], body, skipped, budget, f)) {
                --budget.fixtures;
                out.fixtures.push_back(std::move(f));
            }
        }
    }
    if (def.type == b2_dynamicBody) {
        std::string why = massOverride ? std::string() : RubeShapeCheck::checkFixtureMass(*body);
        if (!why.empty()) {
            world->DestroyBody(body);
            out.fixtures.clear();
            skipped.push_back(label + ": " + why);
            return false;
        }
    }
    if (massOverride && def.type == b2_dynamicBody)
        body->SetMassData(&massData);
    else
        body->ResetMassData();
    out.body = body;
    out.properties.readJson(r.value("customProperties"), label, skipped);
    return true;
}
