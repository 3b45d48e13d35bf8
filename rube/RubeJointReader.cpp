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

b2Body* bodyAt(RubeMemberReader& r, const char* key, const std::vector<b2Body*>& bodies) {
    const Json::Value& v = r.value(key);
    if (v.isNull()) {
        r.fail(std::string(key) + " is missing");
        return nullptr;
    }
    if (!v.isInt()) {
        r.fail(std::string(key) + " is not an integer");
        return nullptr;
    }
    const int i = v.asInt();
    if (i < 0 || static_cast<size_t>(i) >= bodies.size()) {
        r.fail(std::string(key) + " index " + std::to_string(i) + " is out of range (" +
               std::to_string(bodies.size()) + " bodies)");
        return nullptr;
    }
    if (!bodies[static_cast<size_t>(i)]) {
        r.fail(std::string(key) + " (body " + std::to_string(i) + ") was skipped");
        return nullptr;
    }
    return bodies[static_cast<size_t>(i)];
}

b2Joint* jointAt(RubeMemberReader& r, const char* key, const std::vector<b2Joint*>& joints) {
    const Json::Value& v = r.value(key);
    if (!v.isInt()) {
        r.fail(std::string(key) + (v.isNull() ? " is missing" : " is not an integer"));
        return nullptr;
    }
    const int i = v.asInt();
    if (i < 0 || static_cast<size_t>(i) >= joints.size()) {
        r.fail(std::string(key) + " index " + std::to_string(i) + " names no joint");
        return nullptr;
    }
    b2Joint* j = joints[static_cast<size_t>(i)];
    if (!j) {
        r.fail(std::string(key) + " (joint " + std::to_string(i) + ") was skipped");
        return nullptr;
    }
    if (j->GetType() != e_revoluteJoint && j->GetType() != e_prismaticJoint) {
        r.fail(std::string(key) + " (joint " + std::to_string(i) +
               ") is not a revolute or prismatic joint");
        return nullptr;
    }
    // The gear drives the joint's second body, which Box2D insists is dynamic.
    if (j->GetBodyB()->GetType() != b2_dynamicBody) {
        r.fail(std::string(key) + " (joint " + std::to_string(i) + ") moves no dynamic body");
        return nullptr;
    }
    return j;
}

void readLimits(RubeMemberReader& r, const char* lowKey, const char* highKey, float bound,
                float& low, float& high) {
    low = r.getFloat(lowKey, 0.0f, -bound, bound);
    high = r.getFloat(highKey, 0.0f, -bound, bound);
    if (r.ok() && low > high) r.fail(std::string(lowKey) + " is above " + highKey);
}

// A unit axis; older files name it "localAxis1".
b2Vec2 readAxis(RubeMemberReader& r) {
    const char* key = r.has("localAxisA") || !r.has("localAxis1") ? "localAxisA" : "localAxis1";
    b2Vec2 axis = r.getVec(key, b2Vec2(1.0f, 0.0f), kCoord);
    if (r.ok() && !(axis.Length() > 1e-6f)) r.fail(std::string(key) + " has no direction");
    if (r.ok()) axis.Normalize();
    return axis;
}

void readSpring(RubeMemberReader& r, const char* freqKey, const char* ratioKey,
                b2dJsonJointRecord& record) {
    record.hasSpring = true;
    record.frequency = r.getFloat(freqKey, 0.0f, 0.0f, RubeLimits::kMaxFrequency);
    record.dampingRatio = r.getFloat(ratioKey, 0.0f, 0.0f, RubeLimits::kMaxFactor);
}

void applySpring(RubeMemberReader& r, bool angular, const b2dJsonJointRecord& rec,
                 const b2JointDef& def, float& stiffness, float& damping) {
    if (angular)
        b2AngularStiffness(stiffness, damping, rec.frequency, rec.dampingRatio, def.bodyA, def.bodyB);
    else
        b2LinearStiffness(stiffness, damping, rec.frequency, rec.dampingRatio, def.bodyA, def.bodyB);
    if (!std::isfinite(stiffness) || !std::isfinite(damping) || stiffness < 0.0f || damping < 0.0f)
        r.fail("spring stiffness is not finite");
}

bool knownType(const std::string& t) {
    static const char* const kTypes[] = {"revolute", "prismatic", "distance", "rope",
                                         "wheel",    "motor",     "weld",     "friction",
                                         "mouse",    "pulley",    "gear"};
    for (const char* k : kTypes)
        if (t == k) return true;
    return false;
}

}  // namespace

bool RubeJointReader::isGear(const Json::Value& value) {
    const Json::Value& t = RubeNumbers::member(value, "type");
    return t.isString() && t.asString() == "gear";
}

bool RubeJointReader::read(int index, const Json::Value& value, b2World* world,
                           const std::vector<b2Body*>& bodies, const std::vector<b2Joint*>& joints,
                           const DefCallback& callback, std::vector<std::string>& skipped,
                           Result& out) {
    out = Result();
    const std::string label = RubeLabel::item("joint", index, value);
    if (!value.isObject()) {
        skipped.push_back(label + ": not an object");
        return false;
    }
    RubeMemberReader r(value);
    const std::string type = r.getString("type");
    out.name = r.getString("name");
    out.record.type = type;
    const bool collide = r.getBool("collideConnected", false);
    if (r.ok() && !knownType(type)) r.fail("unknown joint type \"" + type.substr(0, 32) + "\"");
    b2Body* bodyA = r.ok() ? bodyAt(r, "bodyA", bodies) : nullptr;
    b2Body* bodyB = r.ok() ? bodyAt(r, "bodyB", bodies) : nullptr;
    if (r.ok() && bodyA == bodyB) r.fail("bodyA and bodyB are the same body");
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }

    b2RevoluteJointDef revolute;
    b2PrismaticJointDef prismatic;
    b2DistanceJointDef distance;
    b2WheelJointDef wheel;
    b2MotorJointDef motor;
    b2WeldJointDef weld;
    b2FrictionJointDef friction;
    b2MouseJointDef mouse;
    b2PulleyJointDef pulley;
    b2GearJointDef gear;
    b2JointDef* def = nullptr;
    b2dJsonJointRecord& rec = out.record;
    auto base = [&](b2JointDef& d) {
        d.bodyA = bodyA;
        d.bodyB = bodyB;
        d.collideConnected = collide;
        def = &d;
    };

    if (type == "revolute") {
        base(revolute);
        revolute.localAnchorA = r.getVec("anchorA", kZero, kReach);
        revolute.localAnchorB = r.getVec("anchorB", kZero, kReach);
        revolute.referenceAngle = r.getFloat("refAngle", 0.0f, -kAngle, kAngle);
        revolute.enableLimit = r.getBool("enableLimit", false);
        readLimits(r, "lowerLimit", "upperLimit", kAngle, revolute.lowerAngle, revolute.upperAngle);
        revolute.enableMotor = r.getBool("enableMotor", false);
        revolute.motorSpeed = r.getFloat("motorSpeed", 0.0f, -kSpeed, kSpeed);
        revolute.maxMotorTorque = r.getFloat("maxMotorTorque", 0.0f, 0.0f, kForce);
    } else if (type == "prismatic") {
        base(prismatic);
        prismatic.localAnchorA = r.getVec("anchorA", kZero, kReach);
        prismatic.localAnchorB = r.getVec("anchorB", kZero, kReach);
        prismatic.localAxisA = readAxis(r);
        prismatic.referenceAngle = r.getFloat("refAngle", 0.0f, -kAngle, kAngle);
        prismatic.enableLimit = r.getBool("enableLimit", false);
        readLimits(r, "lowerLimit", "upperLimit", kReach, prismatic.lowerTranslation,
                   prismatic.upperTranslation);
        prismatic.enableMotor = r.getBool("enableMotor", false);
        prismatic.motorSpeed = r.getFloat("motorSpeed", 0.0f, -kSpeed, kSpeed);
        prismatic.maxMotorForce = r.getFloat("maxMotorForce", 0.0f, 0.0f, kForce);
    } else if (type == "distance") {
        base(distance);
        distance.localAnchorA = r.getVec("anchorA", kZero, kReach);
        distance.localAnchorB = r.getVec("anchorB", kZero, kReach);
        distance.length = r.getFloat("length", 0.0f, 0.0f, kReach);
        readSpring(r, "frequency", "dampingRatio", rec);
        // 2.3 had no limits: rigid at its length, or a spring free either way.
        const bool rigid = rec.frequency == 0.0f;
        distance.minLength = r.getFloat("minLength", rigid ? distance.length : 0.0f, 0.0f, kReach);
        distance.maxLength =
            r.getFloat("maxLength", rigid ? distance.length : FLT_MAX, 0.0f, FLT_MAX);
        if (r.ok() && distance.minLength > distance.maxLength) r.fail("minLength is above maxLength");
        if (r.ok()) applySpring(r, false, rec, distance, distance.stiffness, distance.damping);
    } else if (type == "rope") {
        // Gone in 2.4: a distance joint that only stops stretching.
        base(distance);
        distance.localAnchorA = r.getVec("anchorA", kZero, kReach);
        distance.localAnchorB = r.getVec("anchorB", kZero, kReach);
        const float maxLength = r.getFloat("maxLength", 0.0f, 0.0f, kReach);
        distance.length = maxLength;
        distance.minLength = 0.0f;
        distance.maxLength = maxLength;
        distance.stiffness = 0.0f;
        distance.damping = 0.0f;
    } else if (type == "wheel") {
        base(wheel);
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
        if (r.ok()) applySpring(r, false, rec, wheel, wheel.stiffness, wheel.damping);
    } else if (type == "motor") {
        base(motor);
        // Older files call the linear offset "anchorA".
        const char* key = r.has("linearOffset") || !r.has("anchorA") ? "linearOffset" : "anchorA";
        motor.linearOffset = r.getVec(key, kZero, kReach);
        motor.angularOffset = r.getFloat("refAngle", 0.0f, -kAngle, kAngle);
        motor.maxForce = r.getFloat("maxForce", motor.maxForce, 0.0f, kForce);
        motor.maxTorque = r.getFloat("maxTorque", motor.maxTorque, 0.0f, kForce);
        motor.correctionFactor = r.getFloat("correctionFactor", motor.correctionFactor, 0.0f, 1.0f);
    } else if (type == "weld") {
        base(weld);
        weld.localAnchorA = r.getVec("anchorA", kZero, kReach);
        weld.localAnchorB = r.getVec("anchorB", kZero, kReach);
        weld.referenceAngle = r.getFloat("refAngle", 0.0f, -kAngle, kAngle);
        readSpring(r, "frequency", "dampingRatio", rec);
        if (r.ok()) applySpring(r, true, rec, weld, weld.stiffness, weld.damping);
    } else if (type == "friction") {
        base(friction);
        friction.localAnchorA = r.getVec("anchorA", kZero, kReach);
        friction.localAnchorB = r.getVec("anchorB", kZero, kReach);
        friction.maxForce = r.getFloat("maxForce", 0.0f, 0.0f, kForce);
        friction.maxTorque = r.getFloat("maxTorque", 0.0f, 0.0f, kForce);
    } else if (type == "mouse") {
        base(mouse);
        mouse.target = r.getVec("target", kZero, kCoord);
        mouse.maxForce = r.getFloat("maxForce", 0.0f, 0.0f, kForce);
        readSpring(r, "frequency", "dampingRatio", rec);
        if (r.ok()) applySpring(r, false, rec, mouse, mouse.stiffness, mouse.damping);
    } else if (type == "pulley") {
        base(pulley);
        pulley.groundAnchorA = r.getVec("groundAnchorA", b2Vec2(-1.0f, 1.0f), kCoord);
        pulley.groundAnchorB = r.getVec("groundAnchorB", b2Vec2(1.0f, 1.0f), kCoord);
        pulley.localAnchorA = r.getVec("anchorA", kZero, kReach);
        pulley.localAnchorB = r.getVec("anchorB", kZero, kReach);
        // Without lengths, the rope is as long as the scene shows it.
        const float lengthA =
            (bodyA->GetWorldPoint(pulley.localAnchorA) - pulley.groundAnchorA).Length();
        const float lengthB =
            (bodyB->GetWorldPoint(pulley.localAnchorB) - pulley.groundAnchorB).Length();
        pulley.lengthA = r.getFloat("lengthA", lengthA, 0.0f, 4.0f * kCoord);
        pulley.lengthB = r.getFloat("lengthB", lengthB, 0.0f, 4.0f * kCoord);
        pulley.ratio = r.getFloat("ratio", 1.0f, -kCoord, kCoord);
        if (r.ok() && !(pulley.ratio > 0.0f)) r.fail("pulley ratio is not positive");
    } else {  // gear
        base(gear);
        gear.joint1 = jointAt(r, "joint1", joints);
        gear.joint2 = r.ok() ? jointAt(r, "joint2", joints) : nullptr;
        gear.ratio = r.getFloat("ratio", 1.0f, -kCoord, kCoord);
        if (r.ok() && gear.ratio == 0.0f) r.fail("gear ratio is 0");
        if (r.ok() && gear.joint1 == gear.joint2) r.fail("joint1 and joint2 are the same joint");
        // The gear moves the second body of each joint: they must differ.
        if (r.ok() && gear.joint1->GetBodyB() == gear.joint2->GetBodyB())
            r.fail("joint1 and joint2 move the same body");
    }

    if (r.ok() && callback) {
        callback(index, *def);
        if (!def->bodyA || !def->bodyB || def->bodyA == def->bodyB)
            r.fail("joint definition callback left it without two bodies");
    }
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }
    out.joint = world->CreateJoint(def);
    out.properties.readJson(r.value("customProperties"), label, skipped);
    return true;
}
