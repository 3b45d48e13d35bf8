/*
 * Turns one JSON joint record into a plan joint holding a Box2D joint definition, with the bodies
 * and joints it refers to given as places in the plan. read() checks the type and both bodies,
 * then fills the definition in the branch for that type, and one check at the end reports a
 * failure from any branch. Bodies must be planned first, because springs need their masses and
 * pulleys their positions. A gear must come after the two joints it names.
 */
#include "rube/RubeJointReader.h"

#include "rube/RubeLabel.h"
#include "rube/RubeLimits.h"
#include "rube/RubeMemberReader.h"
#include "rube/RubeNumbers.h"

#include <cfloat>
#include <cmath>

namespace {

const b2Vec2 kZero(0.0f, 0.0f);
const float kCoord = RubeLimits::kMaxCoord;
const float kReach = RubeLimits::kMaxReach;
const float kAngle = RubeLimits::kMaxAngle;
const float kSpeed = RubeLimits::kMaxSpeed;
const float kForce = RubeLimits::kMaxForce;

// The place in `bodies` of the body the member names; -1 (and r failed)
// when there is none.
int bodyAt(RubeMemberReader& r, const char* key, const std::vector<int>& bodyPlaces) {
    // The result is a place in the plan, not the file's index: with bodyPlaces {0, -1, 1}, index 2
    // gives 1, while index 1 fails because that body was left out.
    const Json::Value& v = r.value(key);
    if (v.isNull()) {
        r.fail(std::string(key) + " is missing");
        return -1;
    }
    if (!v.isInt()) {
        r.fail(std::string(key) + " is not an integer");
        return -1;
    }
    const int i = v.asInt();
    if (i < 0 || static_cast<size_t>(i) >= bodyPlaces.size()) {
        r.fail(std::string(key) + " index " + std::to_string(i) + " is out of range (" +
               std::to_string(bodyPlaces.size()) + " bodies)");
        return -1;
    }
    if (bodyPlaces[static_cast<size_t>(i)] < 0) {
        r.fail(std::string(key) + " (body " + std::to_string(i) + ") was skipped");
        return -1;
    }
    return bodyPlaces[static_cast<size_t>(i)];
}

// Finds the place in `joints` of a joint that a gear names, or fails `r` and returns -1.
// `jointPlaces` must already cover that joint, so a gear cannot be resolved before the joints it
// links.
int jointAt(RubeMemberReader& r, const char* key, const std::vector<RubeScenePlan::Body>& bodies,
            const std::vector<RubeScenePlan::Joint>& joints, const std::vector<int>& jointPlaces) {
    const Json::Value& v = r.value(key);
    if (!v.isInt()) {
        r.fail(std::string(key) + (v.isNull() ? " is missing" : " is not an integer"));
        return -1;
    }
    const int i = v.asInt();
    if (i < 0 || static_cast<size_t>(i) >= jointPlaces.size()) {
        r.fail(std::string(key) + " index " + std::to_string(i) + " names no joint");
        return -1;
    }
    const int place = jointPlaces[static_cast<size_t>(i)];
    if (place < 0) {
        r.fail(std::string(key) + " (joint " + std::to_string(i) + ") was skipped");
        return -1;
    }
    const RubeScenePlan::Joint& j = joints[static_cast<size_t>(place)];
    // Box2D's gear joint asserts that both of its joints are of these two types, so another gear
    // cannot be named either.
    if (j.type() != e_revoluteJoint && j.type() != e_prismaticJoint) {
        r.fail(std::string(key) + " (joint " + std::to_string(i) +
               ") is not a revolute or prismatic joint");
        return -1;
    }
    // The gear drives the joint's second body, which Box2D insists is dynamic.
    if (bodies[static_cast<size_t>(j.bodyB)].def.type != b2_dynamicBody) {
        r.fail(std::string(key) + " (joint " + std::to_string(i) + ") moves no dynamic body");
        return -1;
    }
    return place;
}

// Equal limits pass and hold the joint at one position; a lower limit of 1 with an upper one of -1
// fails. The order is checked even when enableLimit is false.
void readLimits(RubeMemberReader& r, const char* lowKey, const char* highKey, float bound,
                float& low, float& high) {
    low = r.getFloat(lowKey, 0.0f, -bound, bound);
    high = r.getFloat(highKey, 0.0f, -bound, bound);
    if (r.ok() && low > high) r.fail(std::string(lowKey) + " is above " + highKey);
}

// A unit axis; older files name it "localAxis1".
b2Vec2 readAxis(RubeMemberReader& r) {
    // When both names are present the newer one wins. When neither is, the newer one is used for
    // the message and the axis defaults to x.
    const char* key = r.has("localAxisA") || !r.has("localAxis1") ? "localAxisA" : "localAxis1";
    b2Vec2 axis = r.getVec(key, b2Vec2(1.0f, 0.0f), kCoord);
    // Normalize() leaves a vector of almost no length as it is, so without this check the axis
    // would not be a unit vector. An axis of (3, 4) passes and becomes (0.6, 0.8).
    if (r.ok() && !(axis.Length() > 1e-6f)) r.fail(std::string(key) + " has no direction");
    if (r.ok()) axis.Normalize();
    return axis;
}

// Box2D 2.4 definitions hold only stiffness and damping, so the file's frequency and ratio are
// kept in the record. This has to run before applySpring(), which takes them from there.
void readSpring(RubeMemberReader& r, const char* freqKey, const char* ratioKey,
                b2dJsonJointRecord& record) {
    record.hasSpring = true;
    record.frequency = r.getFloat(freqKey, 0.0f, 0.0f, RubeLimits::kMaxFrequency);
    record.dampingRatio = r.getFloat(ratioKey, 0.0f, 0.0f, RubeLimits::kMaxFactor);
}

// As b2LinearStiffness and b2AngularStiffness derive them, from the mass
// (or inertia) the two bodies will have.
void springOf(float a, float b, const b2dJsonJointRecord& rec, float& stiffness, float& damping) {
    // A body with no mass, such as a static one, leaves the other's mass to count alone. For
    // masses 2 and 2, m is 1; at 1 Hz omega is about 6.28, which gives a stiffness of about 39.5
    // and, with a ratio of 0.5, a damping of about 6.28. A frequency of 0 makes both results 0.
    float m;
    if (a > 0.0f && b > 0.0f)
        m = a * b / (a + b);
    else if (a > 0.0f)
        m = a;
    else
        m = b;
    const float omega = 2.0f * b2_pi * rec.frequency;
    stiffness = m * omega * omega;
    damping = 2.0f * m * rec.dampingRatio * omega;
}

// The two body plans must be complete, fixtures included, because their mass or inertia sets the
// result. A stiffness tuned for other masses would give a different frequency from the one in the
// file.
void applySpring(RubeMemberReader& r, bool angular, const b2dJsonJointRecord& rec,
                 const RubeScenePlan::Body& a, const RubeScenePlan::Body& b, float& stiffness,
                 float& damping) {
    if (angular)
        springOf(a.inertia(), b.inertia(), rec, stiffness, damping);
    else
        springOf(a.mass(), b.mass(), rec, stiffness, damping);
    // Stiffness grows with the square of the frequency, so a large mass and frequency together
    // could overflow a float; the joint is then refused.
    if (!std::isfinite(stiffness) || !std::isfinite(damping) || stiffness < 0.0f || damping < 0.0f)
        r.fail("spring stiffness is not finite");
}

// The match is exact, including case. Each name here needs its own branch in read(): the last
// branch there takes whatever is left as a gear, so a name added only to this list would be read
// as one.
bool knownType(const std::string& t) {
    static const char* const kTypes[] = {"revolute", "prismatic", "distance", "rope",
                                         "wheel",    "motor",     "weld",     "friction",
                                         "mouse",    "pulley",    "gear"};
    for (const char* k : kTypes)
        if (t == k) return true;
    return false;
}

}  // namespace

// Tells from the record alone whether a joint has to wait for others to be read. A type that is
// missing or not a string counts as no gear.
bool RubeJointReader::isGear(const Json::Value& value) {
    const Json::Value& t = RubeNumbers::member(value, "type");
    return t.isString() && t.asString() == "gear";
}

// `out` is reset first, so the caller may reuse it. On false it can be half filled and must not be
// used; the reason is in `skipped`.
bool RubeJointReader::read(int index, const Json::Value& value,
                           const std::vector<RubeScenePlan::Body>& bodies, const std::vector<int>& bodyPlaces,
                           const std::vector<RubeScenePlan::Joint>& joints, const std::vector<int>& jointPlaces,
                           std::vector<std::string>& skipped, RubeScenePlan::Joint& out) {
    out = RubeScenePlan::Joint();
    out.fileIndex = index;
    out.label = RubeLabel::item("joint", index, value);
    // This refers to the label inside `out`, so `out` must not be reset or moved from while the
    // function still reports under it.
    const std::string& label = out.label;
    if (!value.isObject()) {
        skipped.push_back(label + ": not an object");
        return false;
    }
    RubeMemberReader r(value);
    const std::string type = r.getString("type");
    out.name = r.getString("name");
    out.record.type = type;
    const bool collide = r.getBool("collideConnected", false);
    // The type comes straight from the file, so only its first 32 characters go into the message.
    if (r.ok() && !knownType(type)) r.fail("unknown joint type \"" + type.substr(0, 32) + "\"");
    const int bodyA = r.ok() ? bodyAt(r, "bodyA", bodyPlaces) : -1;
    const int bodyB = r.ok() ? bodyAt(r, "bodyB", bodyPlaces) : -1;
    // Box2D asserts that a joint links two different bodies. Plan places are compared here, which
    // is only meaningful once both lookups have succeeded.
    if (r.ok() && bodyA == bodyB) r.fail("bodyA and bodyB are the same body");
    // This must return before the bodies are looked up below, since a failed lookup leaves -1 as
    // the index.
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }

    out.bodyA = bodyA;
    out.bodyB = bodyB;
    const RubeScenePlan::Body& planA = bodies[static_cast<size_t>(bodyA)];
    const RubeScenePlan::Body& planB = bodies[static_cast<size_t>(bodyB)];
    b2dJsonJointRecord& rec = out.record;
    // The definition of the type asked for, made in place in the plan; its
    // bodies are filled in when the joint is made.
    auto base = [&](auto tag) -> decltype(tag)& {
        // `tag` only carries the type. The reference points into the plan itself and would dangle
        // after another emplace, so each branch calls this once. Members a branch does not set
        // keep the defaults of the Box2D definition.
        auto& d = out.def.emplace<decltype(tag)>();
        d.collideConnected = collide;
        return d;
    };

    if (type == "revolute") {
        b2RevoluteJointDef& revolute = base(b2RevoluteJointDef());
        revolute.localAnchorA = r.getVec("anchorA", kZero, kReach);
        revolute.localAnchorB = r.getVec("anchorB", kZero, kReach);
        revolute.referenceAngle = r.getFloat("refAngle", 0.0f, -kAngle, kAngle);
        revolute.enableLimit = r.getBool("enableLimit", false);
        readLimits(r, "lowerLimit", "upperLimit", kAngle, revolute.lowerAngle, revolute.upperAngle);
        revolute.enableMotor = r.getBool("enableMotor", false);
        revolute.motorSpeed = r.getFloat("motorSpeed", 0.0f, -kSpeed, kSpeed);
        revolute.maxMotorTorque = r.getFloat("maxMotorTorque", 0.0f, 0.0f, kForce);
    } else if (type == "prismatic") {
        b2PrismaticJointDef& prismatic = base(b2PrismaticJointDef());
        prismatic.localAnchorA = r.getVec("anchorA", kZero, kReach);
        prismatic.localAnchorB = r.getVec("anchorB", kZero, kReach);
        prismatic.localAxisA = readAxis(r);
        prismatic.referenceAngle = r.getFloat("refAngle", 0.0f, -kAngle, kAngle);
        prismatic.enableLimit = r.getBool("enableLimit", false);
        // The keys are the same as for a revolute joint, but the limits are distances here, so
        // they are held to kReach instead of kAngle.
        readLimits(r, "lowerLimit", "upperLimit", kReach, prismatic.lowerTranslation,
                   prismatic.upperTranslation);
        prismatic.enableMotor = r.getBool("enableMotor", false);
        prismatic.motorSpeed = r.getFloat("motorSpeed", 0.0f, -kSpeed, kSpeed);
        prismatic.maxMotorForce = r.getFloat("maxMotorForce", 0.0f, 0.0f, kForce);
    } else if (type == "distance") {
        b2DistanceJointDef& distance = base(b2DistanceJointDef());
        distance.localAnchorA = r.getVec("anchorA", kZero, kReach);
        distance.localAnchorB = r.getVec("anchorB", kZero, kReach);
        distance.length = r.getFloat("length", 0.0f, 0.0f, kReach);
        readSpring(r, "frequency", "dampingRatio", rec);
        // 2.3 had no limits: rigid at its length, or a spring free either way.
        const bool rigid = rec.frequency == 0.0f;
        // The spring has to be read first, as its frequency decides these defaults. With length 3
        // and frequency 0 both limits become 3; with frequency 4 they become 0 and FLT_MAX.
        distance.minLength = r.getFloat("minLength", rigid ? distance.length : 0.0f, 0.0f, kReach);
        distance.maxLength =
            r.getFloat("maxLength", rigid ? distance.length : FLT_MAX, 0.0f, FLT_MAX);
        if (r.ok() && distance.minLength > distance.maxLength) r.fail("minLength is above maxLength");
        if (r.ok()) applySpring(r, false, rec, planA, planB, distance.stiffness, distance.damping);
        out.spring = RubeScenePlan::Spring::Linear;
    } else if (type == "rope") {
        // Gone in 2.4: a distance joint that only stops stretching.
        b2DistanceJointDef& distance = base(b2DistanceJointDef());
        distance.localAnchorA = r.getVec("anchorA", kZero, kReach);
        distance.localAnchorB = r.getVec("anchorB", kZero, kReach);
        const float maxLength = r.getFloat("maxLength", 0.0f, 0.0f, kReach);
        // With a maxLength of 5 the bodies may be anywhere from 0 to 5 apart. Zero stiffness means
        // nothing pulls them towards `length`.
        distance.length = maxLength;
        distance.minLength = 0.0f;
        distance.maxLength = maxLength;
        distance.stiffness = 0.0f;
        distance.damping = 0.0f;
    } else if (type == "wheel") {
        b2WheelJointDef& wheel = base(b2WheelJointDef());
        wheel.localAnchorA = r.getVec("anchorA", kZero, kReach);
        wheel.localAnchorB = r.getVec("anchorB", kZero, kReach);
        wheel.localAxisA = readAxis(r);
        wheel.enableMotor = r.getBool("enableMotor", false);
        wheel.motorSpeed = r.getFloat("motorSpeed", 0.0f, -kSpeed, kSpeed);
        wheel.maxMotorTorque = r.getFloat("maxMotorTorque", 0.0f, 0.0f, kForce);
        wheel.enableLimit = r.getBool("enableLimit", false);
        readLimits(r, "lowerLimit", "upperLimit", kReach, wheel.lowerTranslation,
                   wheel.upperTranslation);
        readSpring(r, "springFrequency", "springDampingRatio", rec);
        if (r.ok()) applySpring(r, false, rec, planA, planB, wheel.stiffness, wheel.damping);
        out.spring = RubeScenePlan::Spring::Linear;
    } else if (type == "motor") {
        b2MotorJointDef& motor = base(b2MotorJointDef());
        // Older files call the linear offset "anchorA".
        const char* key = r.has("linearOffset") || !r.has("anchorA") ? "linearOffset" : "anchorA";
        motor.linearOffset = r.getVec(key, kZero, kReach);
        motor.angularOffset = r.getFloat("refAngle", 0.0f, -kAngle, kAngle);
        // The definition's own values are passed as defaults, so a missing member leaves Box2D's
        // setting in place.
        motor.maxForce = r.getFloat("maxForce", motor.maxForce, 0.0f, kForce);
        motor.maxTorque = r.getFloat("maxTorque", motor.maxTorque, 0.0f, kForce);
        motor.correctionFactor = r.getFloat("correctionFactor", motor.correctionFactor, 0.0f, 1.0f);
    } else if (type == "weld") {
        b2WeldJointDef& weld = base(b2WeldJointDef());
        weld.localAnchorA = r.getVec("anchorA", kZero, kReach);
        weld.localAnchorB = r.getVec("anchorB", kZero, kReach);
        weld.referenceAngle = r.getFloat("refAngle", 0.0f, -kAngle, kAngle);
        readSpring(r, "frequency", "dampingRatio", rec);
        if (r.ok()) applySpring(r, true, rec, planA, planB, weld.stiffness, weld.damping);
        // A soft weld gives way in rotation, so its spring is worked out from the bodies' inertia,
        // not their mass.
        out.spring = RubeScenePlan::Spring::Angular;
    } else if (type == "friction") {
        b2FrictionJointDef& friction = base(b2FrictionJointDef());
        friction.localAnchorA = r.getVec("anchorA", kZero, kReach);
        friction.localAnchorB = r.getVec("anchorB", kZero, kReach);
        friction.maxForce = r.getFloat("maxForce", 0.0f, 0.0f, kForce);
        friction.maxTorque = r.getFloat("maxTorque", 0.0f, 0.0f, kForce);
    } else if (type == "mouse") {
        b2MouseJointDef& mouse = base(b2MouseJointDef());
        // The target is a world point, not an anchor on a body, so it is held to kCoord like the
        // pulley's ground anchors.
        mouse.target = r.getVec("target", kZero, kCoord);
        mouse.maxForce = r.getFloat("maxForce", 0.0f, 0.0f, kForce);
        readSpring(r, "frequency", "dampingRatio", rec);
        if (r.ok()) applySpring(r, false, rec, planA, planB, mouse.stiffness, mouse.damping);
        out.spring = RubeScenePlan::Spring::Linear;
    } else if (type == "pulley") {
        b2PulleyJointDef& pulley = base(b2PulleyJointDef());
        pulley.groundAnchorA = r.getVec("groundAnchorA", b2Vec2(-1.0f, 1.0f), kCoord);
        pulley.groundAnchorB = r.getVec("groundAnchorB", b2Vec2(1.0f, 1.0f), kCoord);
        pulley.localAnchorA = r.getVec("anchorA", kZero, kReach);
        pulley.localAnchorB = r.getVec("anchorB", kZero, kReach);
        // Without lengths, the rope is as long as the scene shows it.
        const float lengthA =
            (b2Mul(planA.transform(), pulley.localAnchorA) - pulley.groundAnchorA).Length();
        // The anchor is moved into the world frame first, because the ground anchor is a world
        // point. With body B at (4, 0), no rotation, anchor (0, 1) and ground anchor (4, 6), the
        // anchor lands at (4, 1) and the length is 5.
        const float lengthB =
            (b2Mul(planB.transform(), pulley.localAnchorB) - pulley.groundAnchorB).Length();
        // Two points whose coordinates lie within kCoord can be about 2.83 times kCoord apart,
        // hence a bound wider than kCoord itself.
        pulley.lengthA = r.getFloat("lengthA", lengthA, 0.0f, 4.0f * kCoord);
        pulley.lengthB = r.getFloat("lengthB", lengthB, 0.0f, 4.0f * kCoord);
        pulley.ratio = r.getFloat("ratio", 1.0f, -kCoord, kCoord);
        // Box2D asserts that a pulley's ratio is not 0, and negative ones are refused here as
        // well. A gear's ratio may be negative, which reverses the direction.
        if (r.ok() && !(pulley.ratio > 0.0f)) r.fail("pulley ratio is not positive");
    } else {  // gear
        b2GearJointDef& gear = base(b2GearJointDef());
        out.joint1 = jointAt(r, "joint1", bodies, joints, jointPlaces);
        // The second joint is looked up only when the first was found. Both are stored as plan
        // places, because the Box2D joints a gear needs do not exist yet.
        out.joint2 = r.ok() ? jointAt(r, "joint2", bodies, joints, jointPlaces) : -1;
        gear.ratio = r.getFloat("ratio", 1.0f, -kCoord, kCoord);
        if (r.ok() && gear.ratio == 0.0f) r.fail("gear ratio is 0");
        // The r.ok() tests matter here: after a failed lookup a place is -1, and the comparison of
        // second bodies below would index `joints` with it.
        if (r.ok() && out.joint1 == out.joint2) r.fail("joint1 and joint2 are the same joint");
        // The gear moves the second body of each joint: they must differ.
        if (r.ok() && joints[static_cast<size_t>(out.joint1)].bodyB == joints[static_cast<size_t>(out.joint2)].bodyB)
            r.fail("joint1 and joint2 move the same body");
    }

    // No type branch returns by itself, so whatever went wrong in one is reported here, once per
    // joint.
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }
    // Properties are read last, so a skipped joint adds no messages about them.
    out.properties.readJson(r.value("customProperties"), label, skipped);
    return true;
}
