/*
 * Turns a JSON scene into checked definitions, and later turns those into Box2D objects. Reading
 * goes world settings, bodies, joints, images, because joints and images refer to bodies by file
 * index and look them up in m_bodyPlaces, which has -1 for a body left out. Making follows the
 * same direction: bodies first, with their final mass, then joints in plan order, since springs
 * are derived from the made bodies and gears need joints that exist. Making works on copies of the
 * stored definitions, so a plan can be used again. Lines about left-out items gather in m_skipped,
 * which is cut back to a fixed length as reading goes on.
 */
#include "rube/RubeScenePlan.h"

#include "rube/RubeBodyReader.h"
#include "rube/RubeImageReader.h"
#include "rube/RubeJointReader.h"
#include "rube/RubeLimits.h"
#include "rube/RubeMemberReader.h"
#include "rube/RubeNumbers.h"
#include "rube/RubeShapeCheck.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Moves the inertia from the body origin to the centre of mass. With I = 10, mass = 2 and centre
// (1, 0) it gives 10 - 2 * 1 = 8.
float centralInertia(const b2MassData& md, bool fixedRotation) {
    // As SetMassData and ResetMassData take the centre's share off.
    if (!(md.I > 0.0f) || fixedRotation) return 0.0f;
    return md.I - md.mass * b2Dot(md.center, md.center);
}

}  // namespace

// --- items ---

const b2Shape& RubeScenePlan::Fixture::shape() const {
    // The kind alone picks the member, so a fixture marked Chain must have its pointer set before
    // this is called.
    switch (kind) {
    case ShapeKind::Polygon: return polygon;
    case ShapeKind::Edge: return edge;
    case ShapeKind::Chain: return *chain;
    case ShapeKind::Circle: break;
    }
    return circle;
}

b2Transform RubeScenePlan::Body::transform() const {
    // b2Body's constructor sets its transform the same way.
    return b2Transform(def.position, b2Rot(def.angle));
}

b2MassData RubeScenePlan::Body::fixtureMass() const {
    // A body lists its fixtures newest first.
    RubeShapeCheck::MassSum sum;
    // Float sums depend on their order, so the file-order list is walked backwards to add up
    // exactly as Box2D will.
    for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
        if (f->density == 0.0f) continue;
        b2MassData md;
        f->shape().ComputeMass(&md, f->density);
        sum.add(md);
    }
    return sum.total();
}

// Static and kinematic bodies count as 0 here, even when their fixtures have density.
float RubeScenePlan::Body::mass() const {
    if (def.type != b2_dynamicBody) return 0.0f;
    // An override is always positive; fixtures may sum to none.
    return massOverride ? massData.mass : fixtureMass().mass;
}

// With mass 2, centre (1, 0) and I = 10 this gives 8 + 2 = 10; with fixed rotation the first part
// is 0 and 2 is left.
float RubeScenePlan::Body::inertia() const {
    if (def.type != b2_dynamicBody) return 0.0f;
    const b2MassData md = massOverride ? massData : fixtureMass();
    // What b2Body::GetInertia gives: about the origin again.
    return centralInertia(md, def.fixedRotation) + md.mass * b2Dot(md.center, md.center);
}

b2JointType RubeScenePlan::Joint::type() const {
    return std::visit([](const b2JointDef& d) { return d.type; }, def);
}

// --- reading ---

bool RubeScenePlan::read(const Json::Value& root) {
    if (!root.isObject()) {
        m_error = "scene root is not an object";
        return false;
    }
    readWorldSettings(root);
    // Bodies must be done before joints and images: both use m_bodyPlaces to turn a body's file
    // index into a place in the plan.
    readBodies(listMember(root, "body"));
    readJoints(listMember(root, "joint"));
    readImages(listMember(root, "image"));
    m_worldProperties.readJson(RubeNumbers::member(root, "customProperties"), "world", m_skipped);
    trimSkipped();
    return true;
}

void RubeScenePlan::readBody(const Json::Value& bodyValue) {
    // A budget of its own, so earlier reads do not eat into what this body may use.
    RubeSceneBudget budget;
    addBody(-1, bodyValue, budget);
}

void RubeScenePlan::addBody(int index, const Json::Value& bodyValue, RubeSceneBudget& budget) {
    Body body;
    if (RubeBodyReader::read(index, bodyValue, m_skipped, budget, body)) {
        // Taken before the push, so the size is the new body's place. If the second of three
        // bodies is refused, the places become 0, -1, 1. One entry goes in per body either way,
        // which keeps the list in step with file indexes.
        m_bodyPlaces.push_back(static_cast<int>(m_bodies.size()));
        m_bodies.push_back(std::move(body));
    } else {
        m_bodyPlaces.push_back(-1);
    }
    trimSkipped();
}

void RubeScenePlan::readWorldSettings(const Json::Value& root) {
    RubeMemberReader r(root);
    WorldSettings& w = m_world;
    w.gravity = r.getVec("gravity", b2Vec2(0.0f, -10.0f), RubeLimits::kMaxCoord);
    w.allowSleep = r.getBool("allowSleep", true);
    w.autoClearForces = r.getBool("autoClearForces", true);
    w.warmStarting = r.getBool("warmStarting", true);
    w.continuousPhysics = r.getBool("continuousPhysics", true);
    w.subStepping = r.getBool("subStepping", false);
    w.velocityIterations = r.getInt("velocityIterations", 8, 1, 1000);
    w.positionIterations = r.getInt("positionIterations", 3, 1, 1000);
    w.stepsPerSecond = r.getFloat("stepsPerSecond", 60.0f, 1.0f, 10000.0f);
    // A bad setting falls back to its default: a world is always made.
    if (!r.ok()) w.problem = "world setting: " + r.problem() + " (default used)";
}

const Json::Value& RubeScenePlan::listMember(const Json::Value& root, const char* key) {
    const Json::Value& v = RubeNumbers::member(root, key);
    if (!v.isNull() && !v.isArray()) {
        m_skipped.push_back(std::string("world: ") + key + " is not an array");
        return RubeNumbers::none();
    }
    return v;
}

void RubeScenePlan::readBodies(const Json::Value& list) {
    RubeSceneBudget budget;
    // Arrays run from 0 to the first null entry.
    for (Json::ArrayIndex i = 0; i < list.size() && !list[i].isNull(); ++i) {
        // Charged before the body is read, so a refused body uses up the limit as well.
        if (budget.bodies-- <= 0) {
            m_skipped.push_back("bodies from " + std::to_string(i) + " on: over the limit of " +
                                std::to_string(RubeLimits::kMaxBodies) + " per scene");
            break;
        }
        addBody(static_cast<int>(i), list[i], budget);
    }
}

void RubeScenePlan::readJoints(const Json::Value& list) {
    size_t count = 0;
    while (count < list.size() && !list[static_cast<Json::ArrayIndex>(count)].isNull()) ++count;
    // Cut before any joint is read, so the limit goes by file position and covers gears and other
    // joints together.
    if (count > static_cast<size_t>(RubeLimits::kMaxJoints)) {
        m_skipped.push_back("joints from " + std::to_string(RubeLimits::kMaxJoints) +
                            " on: over the limit of " + std::to_string(RubeLimits::kMaxJoints) +
                            " per scene");
        count = static_cast<size_t>(RubeLimits::kMaxJoints);
    }
    // Maps a joint's file index to its place in m_joints, -1 while unread or refused. For a file
    // listing a gear, a revolute and a prismatic joint, it ends as 2, 0, 1.
    std::vector<int> places(count, -1);
    // Gears hold two other joints, so they come after all the rest.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            // Done at the top because refused joints leave the loop body early; what the last one
            // adds is trimmed later in read().
            trimSkipped();
            const Json::Value& value = list[static_cast<Json::ArrayIndex>(i)];
            if (RubeJointReader::isGear(value) != (pass == 1)) continue;
            Joint joint;
            if (!RubeJointReader::read(static_cast<int>(i), value, m_bodies, m_bodyPlaces, m_joints, places,
                                       m_skipped, joint))
                continue;
            // Set only once the joint is accepted, so a gear that names a refused joint finds -1.
            places[i] = static_cast<int>(m_joints.size());
            m_joints.push_back(std::move(joint));
        }
    }
}

void RubeScenePlan::readImages(const Json::Value& list) {
    int left = RubeLimits::kMaxImages;
    for (Json::ArrayIndex i = 0; i < list.size() && !list[i].isNull(); ++i) {
        if (left-- <= 0) {
            m_skipped.push_back("images from " + std::to_string(i) + " on: over the limit of " +
                                std::to_string(RubeLimits::kMaxImages) + " per scene");
            break;
        }
        Image image;
        // Images get the places, not the bodies: a file index has to become a place in the plan,
        // which shifts when a body is left out.
        if (RubeImageReader::read(static_cast<int>(i), list[i], m_bodyPlaces, m_skipped, image))
            m_images.push_back(std::move(image));
        trimSkipped();
    }
}

// Keeps the oldest lines and counts the rest. Once the list is full, each later line is dropped at
// the next call and adds one to m_unkept, so the list stays small however many items fail.
void RubeScenePlan::trimSkipped() {
    const std::size_t keep = RubeLimits::kMaxSkippedKept;
    if (m_skipped.size() <= keep) return;
    m_unkept += static_cast<long long>(m_skipped.size() - keep);
    m_skipped.resize(keep);
}

// --- making it in a world ---

b2Body* RubeScenePlan::createBody(const Body& body, b2World& world, std::vector<b2Fixture*>& fixtures) {
    b2Body* made = world.CreateBody(&body.def);
    for (const Fixture& f : body.fixtures) {
        // A copy, because the plan is const and its definition holds no shape. The pointer set
        // next needs to last only for the CreateFixture call, which clones the shape.
        b2FixtureDef def = f.def;
        def.shape = &f.shape();
        b2Fixture* fixture = made->CreateFixture(&def);
        // SetDensity does not recompute the body's mass, while creating a fixture with density
        // would do so each time. The mass is therefore worked out once, after the last fixture.
        fixture->SetDensity(f.density);
        fixtures.push_back(fixture);
    }
    if (body.massOverride)
        made->SetMassData(&body.massData);
    else
        made->ResetMassData();
    return made;
}

namespace {

// Why a gear cannot hold `joint` (the plan checked the file's joints; a
// callback may have changed what was made of them).
std::string gearJointProblem(const char* key, int fileIndex, b2Joint* joint) {
    // The name in the message uses the joint's file index, not its place in the plan, so it can be
    // found in the scene file.
    const std::string which = std::string(key) + " (joint " + std::to_string(fileIndex) + ")";
    if (!joint) return which + " was skipped";
    if (joint->GetType() != e_revoluteJoint && joint->GetType() != e_prismaticJoint)
        return which + " is not a revolute or prismatic joint";
    // A gear acts on body B of each joint it holds, so that is the one that has to be dynamic.
    if (joint->GetBodyB()->GetType() != b2_dynamicBody) return which + " moves no dynamic body";
    return std::string();
}

}  // namespace

b2Joint* RubeScenePlan::createJoint(std::size_t index, b2World& world, const std::vector<b2Body*>& bodies,
                                    const std::vector<b2Joint*>& joints, const JointDefCallback& callback,
                                    std::string& why) const {
    const Joint& planned = m_joints[index];
    // A copy, so bodies, springs and callback changes set here do not stay in the plan.
    JointDef def = planned.def;
    // Refers to the base part of the copy, so what is written through d is seen in the concrete
    // definition too.
    b2JointDef& d = std::visit([](b2JointDef& base) -> b2JointDef& { return base; }, def);
    d.bodyA = bodies[static_cast<std::size_t>(planned.bodyA)];
    d.bodyB = bodies[static_cast<std::size_t>(planned.bodyB)];
    // A null entry stands for a body that was not made; this has to come before the springs, which
    // read the mass of both.
    if (!d.bodyA || !d.bodyB) {
        why = "a body of it was not made";
        return nullptr;
    }
    if (auto* gear = std::get_if<b2GearJointDef>(&def)) {
        // Both places lie earlier in the plan, so the joints must be made in plan order with
        // `joints` filled in as they go.
        gear->joint1 = joints[static_cast<std::size_t>(planned.joint1)];
        gear->joint2 = joints[static_cast<std::size_t>(planned.joint2)];
        why = gearJointProblem("joint1", m_joints[static_cast<std::size_t>(planned.joint1)].fileIndex, gear->joint1);
        if (why.empty())
            why = gearJointProblem("joint2", m_joints[static_cast<std::size_t>(planned.joint2)].fileIndex,
                                   gear->joint2);
        // Compared on the made joints, as both pointers are known to be non-null once `why` is
        // still empty.
        if (why.empty() && gear->joint1->GetBodyB() == gear->joint2->GetBodyB())
            why = "joint1 and joint2 move the same body";
        if (!why.empty()) return nullptr;
    }
    if (planned.spring != Spring::None) {
        float* stiffness = nullptr;
        float* damping = nullptr;
        if (auto* x = std::get_if<b2DistanceJointDef>(&def)) {
            stiffness = &x->stiffness;
            damping = &x->damping;
        } else if (auto* w = std::get_if<b2WheelJointDef>(&def)) {
            stiffness = &w->stiffness;
            damping = &w->damping;
        } else if (auto* e = std::get_if<b2WeldJointDef>(&def)) {
            stiffness = &e->stiffness;
            damping = &e->damping;
        } else if (auto* m = std::get_if<b2MouseJointDef>(&def)) {
            stiffness = &m->stiffness;
            damping = &m->damping;
        }
        // Stays null for a definition without a spring, and then nothing is derived.
        if (stiffness) {
            // From the bodies as made, as Box2D's own helpers derive it.
            const b2dJsonJointRecord& rec = planned.record;
            if (planned.spring == Spring::Angular)
                b2AngularStiffness(*stiffness, *damping, rec.frequency, rec.dampingRatio, d.bodyA, d.bodyB);
            else
                b2LinearStiffness(*stiffness, *damping, rec.frequency, rec.dampingRatio, d.bodyA, d.bodyB);
            // Extreme frequencies or masses can overflow a float; such a spring is refused before
            // it reaches the solver.
            if (!std::isfinite(*stiffness) || !std::isfinite(*damping) || *stiffness < 0.0f || *damping < 0.0f) {
                why = "spring stiffness is not finite";
                return nullptr;
            }
        }
    }
    // Runs last, so it sees the finished definition and may change it. The bodies are tested again
    // because it can clear them or make them equal.
    if (callback) {
        callback(planned.fileIndex, d);
        if (!d.bodyA || !d.bodyB || d.bodyA == d.bodyB) {
            why = "joint definition callback left it without two bodies";
            return nullptr;
        }
    }
    return world.CreateJoint(&d);
}

// Spends `elements` on images, then joints, then bodies, and leaves in it what was not used. A
// body is freed whole even if it costs more than is left: with 3 left and a body of 4 fixtures,
// the count drops to 0 and the body still goes.
bool RubeScenePlan::releaseSome(std::size_t& elements) {
    while (elements > 0) {
        if (!m_images.empty()) {
            m_images.pop_back();
        } else if (!m_joints.empty()) {
            m_joints.pop_back();
        } else if (!m_bodies.empty()) {
            // A body goes with its fixtures: count them.
            elements -= std::min(elements, m_bodies.back().fixtures.size());
            m_bodies.pop_back();
            if (elements == 0) break;
        } else {
            return false;
        }
        --elements;
    }
    return !m_images.empty() || !m_joints.empty() || !m_bodies.empty();
}
