/*
 * Writes live Box2D objects and images back out as scene JSON. Names, custom properties and
 * remembered spring settings come from m_names, the rest from the objects themselves. Bodies are
 * referred to by index, so a caller needs the body index before it writes joints or images, and
 * the joint index before it writes a gear. A joint that cannot be expressed comes back as a null
 * value. Values that a reader would derive by itself, such as a mass that follows from the
 * fixtures, are left out.
 */
#include "rube/RubeWriter.h"

#include "rube/RubeNumbers.h"
#include "rube/RubeShapeCheck.h"
#include "rube/b2dJson.h"

#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The tolerance scales with the larger value: around 100 it is 0.001. Two zeros count as near, but
// zero and any other number do not.
bool near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * std::fmax(std::fabs(a), std::fabs(b));
}

// The reverse of b2LinearStiffness / b2AngularStiffness, for joints whose
// spring was set in code: the same effective mass (or inertia) of the pair.
void toFrequency(float stiffness, float damping, float massA, float massB, float& frequency,
                 float& ratio) {
    // Two bodies with mass act as their reduced mass, so 2 and 2 give 4 / 4 = 1. When one has
    // none, as a static body does, the other counts alone.
    float mass = 0.0f;
    if (massA > 0.0f && massB > 0.0f)
        mass = massA * massB / (massA + massB);
    else
        mass = massA > 0.0f ? massA : massB;
    // Stay at 0 when there is no stiffness or no mass, which also keeps the divisions below from a
    // zero divisor.
    frequency = 0.0f;
    ratio = 0.0f;
    if (mass > 0.0f && stiffness > 0.0f) {
        // For mass 1 and stiffness 39.48, omega is 6.283 and the frequency 1 Hz; a damping of
        // 6.283 then gives a ratio of 0.5.
        const float omega = std::sqrt(stiffness / mass);
        frequency = omega / (2.0f * b2_pi);
        ratio = damping / (2.0f * mass * omega);
    }
}

// -1 for a body that is not in the index; joint() gives up on it, image() writes it as it is.
int indexOf(const RubeWriter::BodyIndex& index, const b2Body* body) {
    auto it = index.find(body);
    return it == index.end() ? -1 : it->second;
}

}  // namespace

Json::Value RubeWriter::f(float value) const {
    return RubeNumbers::floatToJson(value, m_humanReadable);
}

Json::Value RubeWriter::v(const b2Vec2& p) const {
    return RubeNumbers::vecToJson(p, m_humanReadable);
}

Json::Value RubeWriter::body(const b2Body* b) const {
    Json::Value out(Json::objectValue);
    // Names are written only when set, here and for fixtures and joints.
    const std::string name = m_names.getBodyName(b);
    if (!name.empty()) out["name"] = name;
    out["type"] = static_cast<int>(b->GetType());
    out["position"] = v(b->GetPosition());
    out["angle"] = f(b->GetAngle());
    out["linearVelocity"] = v(b->GetLinearVelocity());
    out["angularVelocity"] = f(b->GetAngularVelocity());
    out["linearDamping"] = f(b->GetLinearDamping());
    out["angularDamping"] = f(b->GetAngularDamping());
    out["gravityScale"] = f(b->GetGravityScale());
    out["bullet"] = b->IsBullet();
    out["allowSleep"] = b->IsSleepingAllowed();
    out["awake"] = b->IsAwake();
    out["fixedRotation"] = b->IsFixedRotation();
    out["active"] = b->IsEnabled();

    // Mass data only when it is not what the fixtures give, so a rebuilt
    // body computes its own (and a body made dynamic later does too).
    if (b->GetType() == b2_dynamicBody) {
        // Summed afresh from the fixtures, since the body may hold an override or densities
        // changed without a reset.
        b2MassData computed = RubeShapeCheck::fixtureMass(*b);
        const float dd = b2Dot(computed.center, computed.center);
        // Inertia about the centre counts only for a body that can turn, as when Box2D resets its
        // mass.
        const bool rotates = computed.I > 0.0f && !b->IsFixedRotation();
        // GetInertia reports about the origin, so the centre's share is taken off and put back.
        // Mass 2, centre (1, 0) and I = 10 give 8 + 2 = 10, but only 2 with fixed rotation.
        const float inertia = (rotates ? computed.I - computed.mass * dd : 0.0f) + computed.mass * dd;
        // When the fixtures add up to no mass there is nothing to compare the body's mass with, so
        // that part is taken as equal.
        const bool same = (computed.mass > 0.0f ? near(b->GetMass(), computed.mass) : true) &&
                          near(b->GetLocalCenter().x, computed.center.x) &&
                          near(b->GetLocalCenter().y, computed.center.y) &&
                          near(b->GetInertia(), inertia);
        if (!same) {
            // The three go out together, because a reader has to set mass, centre and inertia as
            // one. The inertia is about the body origin, which is what SetMassData expects.
            out["massData-mass"] = f(b->GetMass());
            out["massData-center"] = v(b->GetLocalCenter());
            out["massData-I"] = f(b->GetInertia());
        }
    }

    // Box2D keeps fixtures newest first; files list them oldest first.
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* fx = b->GetFixtureList(); fx; fx = fx->GetNext()) fixtures.push_back(fx);
    Json::Value list(Json::arrayValue);
    // Walked backwards for file order; a rebuilt body then gets the same list order, and its mass
    // sums add up in the same order.
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) list.append(fixture(*it));
    if (!fixtures.empty()) out["fixture"] = std::move(list);

    const b2dJsonCustomProperties* props = m_names.getCustomProperties(b);
    if (props && !props->empty()) out["customProperties"] = props->toJson(m_humanReadable);
    return out;
}

Json::Value RubeWriter::fixture(const b2Fixture* fx) const {
    Json::Value out(Json::objectValue);
    const std::string name = m_names.getFixtureName(fx);
    if (!name.empty()) out["name"] = name;
    out["friction"] = f(fx->GetFriction());
    out["restitution"] = f(fx->GetRestitution());
    // 1 is the value Box2D gives a new fixture, so it is left out.
    if (fx->GetRestitutionThreshold() != 1.0f)
        out["restitutionThreshold"] = f(fx->GetRestitutionThreshold());
    out["density"] = f(fx->GetDensity());
    out["sensor"] = fx->IsSensor();
    const b2Filter& filter = fx->GetFilterData();
    // The bit fields are unsigned 16-bit, so a full mask is written as 65535 and not as -1. The
    // group index is signed and keeps its minus.
    out["filter-categoryBits"] = static_cast<int>(filter.categoryBits);
    out["filter-maskBits"] = static_cast<int>(filter.maskBits);
    out["filter-groupIndex"] = static_cast<int>(filter.groupIndex);

    const b2Shape* shape = fx->GetShape();
    // The shape's own type decides the cast, and each case puts its data under a key named after
    // the shape.
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        const auto* c = static_cast<const b2CircleShape*>(shape);
        Json::Value s(Json::objectValue);
        s["center"] = v(c->m_p);
        s["radius"] = f(c->m_radius);
        out["circle"] = std::move(s);
        break;
    }
    case b2Shape::e_polygon: {
        const auto* p = static_cast<const b2PolygonShape*>(shape);
        Json::Value s(Json::objectValue);
        // These are the vertices as Box2D holds them, after welding and hull building, so their
        // order and number may differ from the points first given.
        s["vertices"] = RubeNumbers::vecListToJson(p->m_vertices, p->m_count, m_humanReadable);
        out["polygon"] = std::move(s);
        break;
    }
    case b2Shape::e_edge: {
        const auto* e = static_cast<const b2EdgeShape*>(shape);
        Json::Value s(Json::objectValue);
        s["vertex1"] = v(e->m_vertex1);
        s["vertex2"] = v(e->m_vertex2);
        // The outer vertices matter only to a one-sided edge, so a two-sided one is written
        // without them.
        if (e->m_oneSided) {
            s["hasVertex0"] = true;
            s["hasVertex3"] = true;
            s["vertex0"] = v(e->m_vertex0);
            s["vertex3"] = v(e->m_vertex3);
        }
        out["edge"] = std::move(s);
        break;
    }
    case b2Shape::e_chain: {
        // Loops too: their closing vertex and ghosts rebuild the same outline.
        const auto* c = static_cast<const b2ChainShape*>(shape);
        Json::Value s(Json::objectValue);
        // A loop's stored list repeats its first vertex at the end, so m_count is one more than
        // the number of corners.
        s["vertices"] = RubeNumbers::vecListToJson(c->m_vertices, c->m_count, m_humanReadable);
        s["hasPrevVertex"] = true;
        s["hasNextVertex"] = true;
        s["prevVertex"] = v(c->m_prevVertex);
        s["nextVertex"] = v(c->m_nextVertex);
        out["chain"] = std::move(s);
        break;
    }
    default:
        break;
    }

    const b2dJsonCustomProperties* props = m_names.getCustomProperties(fx);
    if (props && !props->empty()) out["customProperties"] = props->toJson(m_humanReadable);
    return out;
}

// Writes the spring as frequency and damping ratio under the given keys, and returns the frequency
// because the distance joint needs it to work out its limits. `angular` selects inertia instead of
// mass as what the spring moves.
float RubeWriter::spring(Json::Value& out, b2Joint* joint, const char* freqKey,
                         const char* ratioKey, float stiffness, float damping, bool angular) const {
    float frequency = 0.0f;
    float ratio = 0.0f;
    const b2dJsonJointRecord* rec = m_names.getJointRecord(joint);
    // Remembered settings are written as they are, which avoids the rounding of going through
    // stiffness and back.
    if (rec && rec->hasSpring) {
        frequency = rec->frequency;
        ratio = rec->dampingRatio;
    } else if (angular) {
        // GetInertia is about the body origin, the same measure b2AngularStiffness uses, so the
        // two cancel out.
        toFrequency(stiffness, damping, joint->GetBodyA()->GetInertia(),
                    joint->GetBodyB()->GetInertia(), frequency, ratio);
    } else {
        toFrequency(stiffness, damping, joint->GetBodyA()->GetMass(), joint->GetBodyB()->GetMass(),
                    frequency, ratio);
    }
    out[freqKey] = f(frequency);
    out[ratioKey] = f(ratio);
    return frequency;
}

Json::Value RubeWriter::joint(const b2Joint* cj, const BodyIndex& bodies,
                              const JointIndex& joints) const {
    // Box2D's joint getters for bodies and gear joints are not const.
    b2Joint* j = const_cast<b2Joint*>(cj);
    const int a = indexOf(bodies, j->GetBodyA());
    const int b = indexOf(bodies, j->GetBodyB());
    // Both bodies must be in the index, as the file has no other way to name them.
    if (a < 0 || b < 0) return Json::Value();
    Json::Value out(Json::objectValue);
    // Has to be set before the switch: the distance case reads it back to tell a rope from a rod
    // or spring.
    out["type"] = m_names.getJointTypeName(j);
    const std::string name = m_names.getJointName(j);
    if (!name.empty()) out["name"] = name;
    out["bodyA"] = a;
    out["bodyB"] = b;
    out["collideConnected"] = j->GetCollideConnected();

    switch (j->GetType()) {
    case e_revoluteJoint: {
        const auto* r = static_cast<const b2RevoluteJoint*>(j);
        out["anchorA"] = v(r->GetLocalAnchorA());
        out["anchorB"] = v(r->GetLocalAnchorB());
        out["refAngle"] = f(r->GetReferenceAngle());
        out["enableLimit"] = r->IsLimitEnabled();
        out["lowerLimit"] = f(r->GetLowerLimit());
        out["upperLimit"] = f(r->GetUpperLimit());
        out["enableMotor"] = r->IsMotorEnabled();
        out["motorSpeed"] = f(r->GetMotorSpeed());
        out["maxMotorTorque"] = f(r->GetMaxMotorTorque());
        break;
    }
    case e_prismaticJoint: {
        const auto* p = static_cast<const b2PrismaticJoint*>(j);
        out["anchorA"] = v(p->GetLocalAnchorA());
        out["anchorB"] = v(p->GetLocalAnchorB());
        out["localAxisA"] = v(p->GetLocalAxisA());
        out["refAngle"] = f(p->GetReferenceAngle());
        out["enableLimit"] = p->IsLimitEnabled();
        out["lowerLimit"] = f(p->GetLowerLimit());
        out["upperLimit"] = f(p->GetUpperLimit());
        out["enableMotor"] = p->IsMotorEnabled();
        out["motorSpeed"] = f(p->GetMotorSpeed());
        out["maxMotorForce"] = f(p->GetMaxMotorForce());
        break;
    }
    case e_distanceJoint: {
        const auto* d = static_cast<const b2DistanceJoint*>(j);
        out["anchorA"] = v(d->GetLocalAnchorA());
        out["anchorB"] = v(d->GetLocalAnchorB());
        // A rope has only a maximum length, so length and spring are left out. The break leaves
        // the switch alone, and custom properties are still added below.
        if (out["type"].asString() == "rope") {
            out["maxLength"] = f(d->GetMaxLength());
            break;
        }
        out["length"] = f(d->GetLength());
        const float frequency =
            spring(out, j, "frequency", "dampingRatio", d->GetStiffness(), d->GetDamping(), false);
        // Limits only when they are not what the 2.3 words imply on reading.
        const bool rigid = frequency == 0.0f;
        // A frequency of 0 means a rigid rod, so both limits equal the length; a spring may move
        // between the slop and FLT_MAX. A rod of length 2 with limits 2 and 2 thus writes no
        // limits, while limits 1 and 3 are written.
        const float impliedMin = rigid ? d->GetLength() : b2_linearSlop;
        const float impliedMax = rigid ? d->GetLength() : FLT_MAX;
        // An exact comparison: a tiny difference is written out, not lost.
        if (d->GetMinLength() != impliedMin || d->GetMaxLength() != impliedMax) {
            out["minLength"] = f(d->GetMinLength());
            out["maxLength"] = f(d->GetMaxLength());
        }
        break;
    }
    case e_wheelJoint: {
        const auto* w = static_cast<const b2WheelJoint*>(j);
        out["anchorA"] = v(w->GetLocalAnchorA());
        out["anchorB"] = v(w->GetLocalAnchorB());
        out["localAxisA"] = v(w->GetLocalAxisA());
        out["enableMotor"] = w->IsMotorEnabled();
        out["motorSpeed"] = f(w->GetMotorSpeed());
        out["maxMotorTorque"] = f(w->GetMaxMotorTorque());
        out["enableLimit"] = w->IsLimitEnabled();
        out["lowerLimit"] = f(w->GetLowerLimit());
        out["upperLimit"] = f(w->GetUpperLimit());
        // The returned frequency is not needed here, since a wheel's limits are written whatever
        // the spring is.
        spring(out, j, "springFrequency", "springDampingRatio", w->GetStiffness(), w->GetDamping(),
               false);
        break;
    }
    case e_motorJoint: {
        const auto* m = static_cast<const b2MotorJoint*>(j);
        out["linearOffset"] = v(m->GetLinearOffset());
        // The angular offset goes under the same key that other joints use for their reference
        // angle.
        out["refAngle"] = f(m->GetAngularOffset());
        out["maxForce"] = f(m->GetMaxForce());
        out["maxTorque"] = f(m->GetMaxTorque());
        out["correctionFactor"] = f(m->GetCorrectionFactor());
        break;
    }
    case e_weldJoint: {
        const auto* w = static_cast<const b2WeldJoint*>(j);
        out["anchorA"] = v(w->GetLocalAnchorA());
        out["anchorB"] = v(w->GetLocalAnchorB());
        out["refAngle"] = f(w->GetReferenceAngle());
        // A weld's spring resists turning, so it is derived from the inertias.
        spring(out, j, "frequency", "dampingRatio", w->GetStiffness(), w->GetDamping(), true);
        break;
    }
    case e_frictionJoint: {
        const auto* fr = static_cast<const b2FrictionJoint*>(j);
        out["anchorA"] = v(fr->GetLocalAnchorA());
        out["anchorB"] = v(fr->GetLocalAnchorB());
        out["maxForce"] = f(fr->GetMaxForce());
        out["maxTorque"] = f(fr->GetMaxTorque());
        break;
    }
    case e_mouseJoint: {
        const auto* m = static_cast<const b2MouseJoint*>(j);
        // The target is a point in the world and is written unchanged.
        out["target"] = v(m->GetTarget());
        // The getter gives the anchor in world coordinates; it is turned back into the body's own,
        // so it fits wherever the body is.
        out["anchorB"] = v(j->GetBodyB()->GetLocalPoint(m->GetAnchorB()));
        out["maxForce"] = f(m->GetMaxForce());
        spring(out, j, "frequency", "dampingRatio", m->GetStiffness(), m->GetDamping(), false);
        break;
    }
    case e_pulleyJoint: {
        const auto* p = static_cast<const b2PulleyJoint*>(j);
        // Ground anchors are fixed in the world, while the two body anchors below need converting
        // to local points.
        out["groundAnchorA"] = v(p->GetGroundAnchorA());
        out["groundAnchorB"] = v(p->GetGroundAnchorB());
        out["anchorA"] = v(j->GetBodyA()->GetLocalPoint(p->GetAnchorA()));
        out["anchorB"] = v(j->GetBodyB()->GetLocalPoint(p->GetAnchorB()));
        out["lengthA"] = f(p->GetLengthA());
        out["lengthB"] = f(p->GetLengthB());
        out["ratio"] = f(p->GetRatio());
        break;
    }
    case e_gearJoint: {
        auto* g = static_cast<b2GearJoint*>(j);
        // A gear refers to its joints by index, so both must be in `joints` already. If either is
        // missing, what has been built so far is dropped and null is returned.
        auto j1 = joints.find(g->GetJoint1());
        auto j2 = joints.find(g->GetJoint2());
        if (j1 == joints.end() || j2 == joints.end()) return Json::Value();
        out["joint1"] = j1->second;
        out["joint2"] = j2->second;
        out["ratio"] = f(g->GetRatio());
        break;
    }
    default:
        // Null, as for a missing body, so a caller has one test for a joint that cannot be
        // written.
        return Json::Value();
    }

    const b2dJsonCustomProperties* props = m_names.getCustomProperties(j);
    if (props && !props->empty()) out["customProperties"] = props->toJson(m_humanReadable);
    return out;
}

Json::Value RubeWriter::image(const b2dJsonImage& im, const BodyIndex& bodies) const {
    Json::Value out(Json::objectValue);
    out["name"] = im.name;
    if (!im.path.empty()) out["path"] = im.path;
    out["file"] = im.file;
    // A body that is missing from the index gives the same -1 as no body, so the image is kept but
    // stands unattached.
    out["body"] = im.body ? indexOf(bodies, im.body) : -1;
    out["center"] = v(im.center);
    out["angle"] = f(im.angle);
    out["scale"] = f(im.scale);
    out["aspectScale"] = f(im.aspectScale);
    out["flip"] = im.flip;
    out["opacity"] = f(im.opacity);
    out["filter"] = im.filter;
    out["renderOrder"] = f(im.renderOrder);
    Json::Value tint(Json::arrayValue);
    for (int c : im.colorTint) tint.append(c);
    out["colorTint"] = std::move(tint);
    // Always four points, in the order the image holds them.
    out["corners"] = RubeNumbers::vecListToJson(im.corners, 4, m_humanReadable);
    if (!im.customProperties.empty())
        out["customProperties"] = im.customProperties.toJson(m_humanReadable);
    return out;
}
