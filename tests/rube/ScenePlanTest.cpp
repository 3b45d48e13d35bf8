// A scene read into a plan without a world, then made in worlds from it.
#include "RubeTestFiles.h"
#include "rube/RubeScenePlan.h"
#include "rube/b2dJson.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every body's state after a second of stepping, bit for bit: worlds whose
// bodies, shapes, joints or broad-phase order differ drift apart.
std::vector<float> motion(b2World& world) {
    // The step size and iteration counts are the same for each world, so a difference in the
    // result comes from the world itself. Stepping changes the world: a second call continues from
    // where the first one ended.
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 8, 3);
    std::vector<float> out;
    // Box2D puts a new body at the head of this list, so the values come newest body first, and
    // two worlds made in a different body order give differently ordered vectors.
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        for (float v : {b->GetPosition().x, b->GetPosition().y, b->GetAngle(), b->GetLinearVelocity().x,
                        b->GetLinearVelocity().y, b->GetAngularVelocity(), b->GetMass(), b->GetInertia()})
            out.push_back(v);
    }
    return out;
}

// Compares bits and not values: == on floats would let 0 pass for -0 and would fail a NaN against
// itself. The size test comes first, so memcmp stays inside both vectors.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(ScenePlan, OnePlanMakesTheSameWorldsAsReadingTheFileDirectly) {
    for (const char* file : {"scenes/full-decimal.json", "scenes/full-hex.json"}) {
        SCOPED_TRACE(file);
        const std::string text = RubeTestFiles::read(file);
        Json::Value root;
        std::string error;
        ASSERT_TRUE(b2dJson::parseScene(text, root, error)) << error;

        b2dJson direct;
        // The text is read afresh here, so the reference owes nothing to the plan or to `root`.
        std::unique_ptr<b2World> reference(direct.readFromString(text, error));
        ASSERT_TRUE(reference) << error;

        // No world exists while the plan is read.
        RubeScenePlan plan;
        ASSERT_TRUE(plan.read(root));
        EXPECT_EQ(plan.bodies().size(), 8u);
        EXPECT_EQ(plan.joints().size(), 12u);
        EXPECT_EQ(plan.images().size(), 2u);
        // Emptying the tree before any world is made from the plan means that a plan still
        // pointing into it could not pass the comparisons below.
        root = Json::Value();  // the plan needs the tree no more

        // Each loader holds the names, images and skipped list of its own world, hence one per
        // world. The second read of the same plan also shows that the first one left it unchanged.
        b2dJson first, second;
        std::unique_ptr<b2World> a(first.readFromPlan(plan, error));
        ASSERT_TRUE(a) << error;
        std::unique_ptr<b2World> b(second.readFromPlan(plan, error));
        ASSERT_TRUE(b) << error;

        // Bodies, fixtures, joints, images, names and properties, every
        // float in hex, in loader order.
        const std::string expected = direct.writeToString(reference.get());
        // The worlds are written out before motion() steps them, because afterwards the positions
        // and velocities would no longer be the loaded ones.
        EXPECT_EQ(first.writeToString(a.get()), expected);
        EXPECT_EQ(second.writeToString(b.get()), expected);
        for (b2dJson* json : {&first, &second}) {
            std::vector<b2dJsonImage*> images;
            ASSERT_EQ(json->getAllImages(images), 2);
            // Body pointers differ from world to world, so the image is matched by its name and
            // the body it hangs on by the body's name.
            EXPECT_EQ(json->getBodyName(images[0]->body), direct.getBodyName(direct.getImageByName(images[0]->name)->body));
            EXPECT_EQ(json->getSkipped(), direct.getSkipped());
        }
        // The reference is stepped once and the result kept; calling motion() again for the second
        // comparison would advance it by another second.
        const std::vector<float> moved = motion(*reference);
        EXPECT_TRUE(sameBits(motion(*a), moved));
        EXPECT_TRUE(sameBits(motion(*b), moved));
    }
}

// Springs are checked in the plan from the masses the bodies will have.
TEST(ScenePlan, PlannedMassesAreThoseBox2DGivesTheMadeBodies) {
    // Each body reaches its mass in a different way. "override", for instance, asks for mass 4
    // where its fixture of density 1 and radius 1 would give about 3.14, and "mixed" has
    // off-centre shapes on a turned body plus a circle of density 0.
    const char* scene = R"({"body": [
        {"name": "static", "type": 0, "fixture": [{"density": 2, "circle": {"radius": 1}}]},
        {"name": "mixed", "type": 2, "position": {"x": 3, "y": -1}, "angle": 0.7, "fixture": [
            {"density": 1.3, "circle": {"center": {"x": 0.4, "y": 0.2}, "radius": 0.35}},
            {"density": 0.7, "polygon": {"vertices": {"x": [0, 2, 2.5, 0.1], "y": [0, 0.2, 1.9, 1]}}},
            {"density": 0, "circle": {"radius": 4}}]},
        {"name": "no density", "type": 2, "fixture": [{"circle": {"radius": 1}}]},
        {"name": "fixed", "type": 2, "fixedRotation": true,
            "fixture": [{"density": 3, "circle": {"center": {"x": 1, "y": 0}, "radius": 0.5}}]},
        {"name": "override", "type": 2, "massData-mass": 4, "massData-I": 9,
            "massData-center": {"x": 0.5, "y": 0.25}, "fixture": [{"density": 1, "circle": {"radius": 1}}]},
        {"name": "kinematic", "type": 1, "fixture": [{"density": 5, "circle": {"radius": 1}}]}
    ]})";
    Json::Value root;
    std::string error;
    ASSERT_TRUE(b2dJson::parseScene(scene, root, error)) << error;
    RubeScenePlan plan;
    ASSERT_TRUE(plan.read(root));
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(plan.skipped().empty()) << plan.skipped().front();
    b2dJson json;
    std::unique_ptr<b2World> world(json.readFromPlan(plan, error));
    ASSERT_TRUE(world) << error;
    std::vector<b2Body*> bodies;
    ASSERT_EQ(json.getAllBodies(bodies), 6);
    // Plan body i is paired with made body i, so the loop relies on getAllBodies returning them in
    // plan order.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(plan.bodies()[i].name);
        EXPECT_EQ(plan.bodies()[i].mass(), bodies[i]->GetMass());
        // Box2D's GetInertia is about the body's origin, not its centre of mass. For "fixed",
        // whose own rotational part is zero, a mass of 3 × π × 0.25 ≈ 2.36 at distance 1 still
        // gives about 2.36.
        EXPECT_EQ(plan.bodies()[i].inertia(), bodies[i]->GetInertia());
        const b2Transform xf = plan.bodies()[i].transform();
        EXPECT_EQ(std::memcmp(&xf, &bodies[i]->GetTransform(), sizeof xf), 0);
    }
}

// The joint callback sees the bodies as made; a joint it leaves unfit is
// skipped, and so is a gear holding it, instead of reaching Box2D.
TEST(ScenePlan, JointCallbackActsOnTheMadeJointsAndWhatItSpoilsIsSkipped) {
    // The gear stands first although it names joints 1 and 2, so making the joints in file order
    // would reach it before the two it needs.
    const char* scene = R"({"body": [
        {"name": "frame", "type": 0},
        {"name": "wheel", "type": 2, "fixture": [{"density": 1, "circle": {"radius": 1}}]},
        {"name": "arm", "type": 2, "fixture": [{"density": 1, "circle": {"radius": 1}}]}],
      "joint": [
        {"type": "gear", "name": "gear", "bodyA": 1, "bodyB": 2, "joint1": 1, "joint2": 2, "ratio": 1},
        {"type": "revolute", "name": "axle", "bodyA": 0, "bodyB": 1},
        {"type": "revolute", "name": "shoulder", "bodyA": 0, "bodyB": 2}]})";
    b2dJson json;
    std::string error;
    std::vector<int> seen;
    // Looking up body names inside the callback needs the loader to have registered the bodies
    // before it makes the first joint.
    const b2dJson::JointDefCallback callback = [&](int index, b2JointDef& def) {
        seen.push_back(index);
        EXPECT_EQ(json.getBodyName(def.bodyA), index == 0 ? "wheel" : "frame");
        if (index == 2) def.bodyB = nullptr;
    };
    std::unique_ptr<b2World> world(json.readFromString(scene, error, nullptr, callback));
    ASSERT_TRUE(world) << error;
    // Index 0 is absent: the gear is dropped before its callback, because joint 2 was already
    // skipped.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(world->GetJointCount(), 1);
    EXPECT_NE(json.getJointByName("axle"), nullptr);
    // The gear's entry comes second, after the cause it refers to, though its index is lower.
    EXPECT_EQ(json.getSkipped(),
              (std::vector<std::string>{"joint 2 (shoulder): joint definition callback left it without two bodies",
                                        "joint 0 (gear): joint2 (joint 2) was skipped"}));
}

}  // namespace
