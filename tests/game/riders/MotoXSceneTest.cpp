/*
 * Loads the bike's built-in scene text into an empty Box2D world and compares the result with
 * tables of expected bodies, fixtures, joints and images. The scene is read afresh for each test,
 * while the tables are built once and shared. Bodies and joints are looked up by name, so the
 * order of their rows is free; fixtures and images are compared by position, so theirs must follow
 * the scene. Each joint row brings its own check for the settings of its kind. The last test
 * measures the loaded pose and steps the world once to find parts that touch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "game/riders/MotoXScene.h"
#include "rube/b2dJson.h"
#include "rube/b2dJsonImage.h"

// The built-in scene against the ride's table of settings: every body, fixture,
// joint and image with its settings, and the rest pose it promises.
namespace {

// One expected fixture; the shape decides how size is read. Unless a filter group overrides it,
// Box2D lets two fixtures collide only if each one's mask contains a bit of the other's category.
// The tyre's mask 65533 is 65535 - 2, so it passes through the limbs of category 2.
struct FixtureRow {
    const char* name;
    b2Shape::Type shape;
    float size;  // circle radius, or polygon / chain vertex count
    // Density alone gives a fixture mass, sensor or not. rearwheelmass weighs pi * 0.142^2 *
    // 318.31, about 20 kg, while the tyre around it has density 0 and adds nothing.
    float density;
    float friction;
    int category;
    // 65505 is 65535 - 30 and leaves out categories 2, 4, 8 and 16; a mask of 0 meets nothing at
    // all.
    int mask;
    bool sensor;
};

// Positions are in metres and angles in radians, -0.175 being 10 degrees clockwise. The fixtures
// stand in the order of the scene file, because a name can occur twice, as handlebars does on the
// frame, and so can't identify a row.
struct BodyRow {
    const char* name;
    b2BodyType type;
    float x, y, angle, angularDamping;
    std::vector<FixtureRow> fixtures;
};

constexpr b2Shape::Type C = b2Shape::e_circle;
constexpr b2Shape::Type P = b2Shape::e_polygon;
constexpr b2Shape::Type H = b2Shape::e_chain;

const std::vector<BodyRow>& bodyTable() {
    static const std::vector<BodyRow> rows = {
        {"body3", b2_dynamicBody, 0.826f, 0.412f, -0.033f, 0, {{"fixture2", P, 4, 50.8f, 0.2f, 0, 0, true}}},
        {"deleteMeBody", b2_staticBody, -2.831f, -0.238f, 0, 0, {{"fixture1", H, 4, 1, 0.2f, 1, 65535, true}}},
        {"swingarmaligner", b2_dynamicBody, 0.372f, 0.328f, 0, 0,
         {{"swingarmaligner", P, 4, 1.413f, 0.2f, 0, 0, true}}},
        {"backfoot", b2_dynamicBody, 0.962f, 0.468f, -0.175f, 0, {{"backfoot", P, 3, 0.831f, 2, 2, 65505, false}}},
        {"backlowerleg", b2_dynamicBody, 1.0f, 0.843f, -0.617f, 0,
         {{"backlowerleg", P, 4, 22.244f, 2, 2, 65505, false}}},
        {"backupperleg", b2_dynamicBody, 0.724f, 1.26f, 0.197f, 0,
         {{"backupperleg", P, 5, 2.14f, 2, 2, 65521, false}, {"backknee", C, 0.11f, 0, 0.2f, 2, 65521, false}}},
        {"crank", b2_dynamicBody, 1.085f, 0.314f, 0, 0, {{"crank", C, 0.164f, 20, 0.2f, 8, 0, true}}},
        {"frontlowerarm", b2_dynamicBody, 1.487f, 1.45f, 0, 0,
         {{"frontlowerarm", P, 3, 1.704f, 2, 2, 65505, false},
          {"fronthand", C, 0.065f, 1.704f, 0.6f, 2, 65505, false},
          {"frontlowerelbow", C, 0.059f, 3.261f, 0, 64, 128, false}}},
        {"frontupperarm", b2_dynamicBody, 1.196f, 1.618f, 0, 0,
         {{"elbow", C, 0.082f, 0, 0.2f, 66, 65457, false}, {"frontupperarm", P, 4, 2.275f, 2, 2, 65521, false}}},
        {"frontfoot", b2_dynamicBody, 1.229f, 0.385f, -0.175f, 0, {{"frontfoot", P, 3, 0.831f, 2, 2, 65505, false}}},
        {"frontlowerleg", b2_dynamicBody, 1.05f, 0.756f, 0, 0,
         {{"frontlowerleg", P, 4, 22.244f, 2, 2, 65505, false}}},
        {"frontupperleg", b2_dynamicBody, 0.695f, 1.237f, 0, 0,
         {{"frontupperleg", P, 5, 2.14f, 2, 2, 65521, false}, {"frontknee", C, 0.11f, 0, 0.2f, 2, 65521, false}}},
        {"mainBody", b2_dynamicBody, 0.908f, 1.73f, 0, 5,
         {{"fixture2", C, 0.302f, 1, 0.2f, 1, 65535, false},
          {"torso", P, 5, 0, 2, 16, 65523, false},
          {"crashsensor", P, 3, 0, 0.2f, 32, 1, true},
          {"bodyweight", C, 0.107f, 848.826f, 0.2f, 0, 0, true}}},
        {"tailpipe", b2_dynamicBody, -0.064f, 1.024f, 0, 0, {{"fixture4", C, 0.056f, 1, 0.2f, 1, 65535, true}}},
        {"frontshockaligner", b2_dynamicBody, 2.074f, 0.575f, 0, 0,
         {{"frontshockaligner", P, 4, 1.629f, 0.2f, 0, 0, true}}},
        {"frame", b2_dynamicBody, 1.335f, 0.856f, 0, 5,
         {{"frame", P, 5, 0, 0.2f, 8, 65535, false},
          {"fixture3", C, 0.088f, 1, 0.2f, 1, 65535, true},
          {"handlebars", C, 0.043f, 0, 0.75f, 8, 65519, false},
          {"handlebars", C, 0.043f, 0, 0.75f, 8, 65519, false},
          {"frameweight", C, 0.284f, 119.366f, 0.2f, 0, 0, true}}},
        {"rearwheel", b2_dynamicBody, 0.372f, 0.328f, 0, 0,
         {{"rearwheelmass", C, 0.142f, 318.31f, 0.2f, 0, 0, true}, {"backwheel", C, 0.498f, 0, 1, 4, 65533, false}}},
        {"frontwheel", b2_dynamicBody, 2.237f, 0.328f, 0, 0,
         {{"frontwheel", C, 0.498f, 0, 1, 4, 65533, false},
          {"frontwheelmass", C, 0.142f, 318.31f, 0.2f, 0, 0, true}}},
    };
    return rows;
}

// One expected joint. The type is the scene's word because ropes and springs both arrive as
// b2DistanceJoint, and only the word tells them apart. Which body is A matters, since limits and
// axes are measured in its frame.
struct JointRow {
    const char* name;
    const char* type;  // the scene file's word
    const char* bodyA;
    const char* bodyB;
    std::function<void(const b2Joint*, const b2dJson&)> check;
};

// With no stiffness and hardly any minimum length, the joint does nothing until the anchors are
// maxLength apart, then holds them like a taut rope.
void rope(const b2Joint* j, float maxLength) {
    auto* d = static_cast<const b2DistanceJoint*>(j);
    EXPECT_NEAR(d->GetMaxLength(), maxLength, 1e-3f);
    EXPECT_FLOAT_EQ(d->GetMinLength(), b2_linearSlop);  // Box2D's floor for 0
    EXPECT_FLOAT_EQ(d->GetStiffness(), 0.0f);
}

// Without a limit the two bounds are ignored, so callers may pass anything for them. Limits are
// radians of body B against body A.
void revolute(const b2Joint* j, bool limit, float lower, float upper) {
    auto* r = static_cast<const b2RevoluteJoint*>(j);
    EXPECT_EQ(r->IsLimitEnabled(), limit);
    if (limit) {
        EXPECT_NEAR(r->GetLowerLimit(), lower, 1e-3f);
        EXPECT_NEAR(r->GetUpperLimit(), upper, 1e-3f);
    }
}

// Box2D's joint keeps stiffness and damping, which depend on the masses, and not the frequency and
// ratio the scene states. Those are read back from the record the loader keeps for the joint.
void spring(const b2Joint* j, const b2dJson& json, float length, float hz, float ratio) {
    auto* d = static_cast<const b2DistanceJoint*>(j);
    EXPECT_NEAR(d->GetLength(), length, 1e-3f);
    const b2dJsonJointRecord* record = json.getJointRecord(j);
    // A fatal check in a helper leaves only the helper; the table loop goes on with the next
    // joint.
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->frequency, hz);
    EXPECT_FLOAT_EQ(record->dampingRatio, ratio);
    // The record only proves what was read; this shows that a spring strength reached the joint as
    // well.
    EXPECT_GT(d->GetStiffness(), 0.0f);
}

// Both wheels share the same suspension figures and are loaded with the motor off. The row's axis
// needs no unit length: (-0.428, 0.904) measures about 1.0002 and is divided by that before
// comparing.
void wheel(const b2Joint* j, const b2dJson& json, float ax, float ay) {
    auto* w = static_cast<const b2WheelJoint*>(j);
    const b2Vec2 axis = w->GetLocalAxisA();
    const float len = std::hypot(ax, ay);
    EXPECT_NEAR(axis.x, ax / len, 1e-3f);
    EXPECT_NEAR(axis.y, ay / len, 1e-3f);
    EXPECT_FALSE(w->IsMotorEnabled());
    const b2dJsonJointRecord* record = json.getJointRecord(j);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->frequency, 9.0f);
    EXPECT_FLOAT_EQ(record->dampingRatio, 0.9f);
}

// No force is allowed, so the joint can't drag the foot about, only turn it with at most 1 N m.
// The offset is the foot's angle against the frame: both feet are loaded at -0.175 and the frame
// at 0, so the aligner starts satisfied.
void motorAligner(const b2Joint* j) {
    auto* m = static_cast<const b2MotorJoint*>(j);
    EXPECT_FLOAT_EQ(m->GetMaxForce(), 0.0f);
    EXPECT_FLOAT_EQ(m->GetMaxTorque(), 1.0f);
    EXPECT_FLOAT_EQ(m->GetCorrectionFactor(), 0.5f);
    EXPECT_NEAR(m->GetAngularOffset(), -0.175f, 1e-4f);
}

// A hinge without limits. A joint of another type gets no check here; the type word in the row
// settles that.
void plain(const b2Joint* j) {
    if (j->GetType() == e_revoluteJoint) revolute(j, false, 0, 0);
}

const std::vector<JointRow>& jointTable() {
    using J = const b2Joint*;
    using D = const b2dJson&;
    // The weld, joint2, has an empty check: its name, type and bodies are all that is compared.
    static const std::vector<JointRow> rows = {
        {"fronthiprestraint", "rope", "mainBody", "frame", [](J j, D) { rope(j, 0.937f); }},
        {"rearaxle-intermediate", "revolute", "swingarmaligner", "rearwheel", [](J j, D) { plain(j); }},
        {"rearshockrestraint2", "rope", "frame", "rearwheel", [](J j, D) { rope(j, 0.744f); }},
        {"rearshockrestraint1", "rope", "frame", "rearwheel", [](J j, D) { rope(j, 0.894f); }},
        {"rearDrivejoint", "wheel", "frame", "rearwheel",
         [](J j, D d) {
             wheel(j, d, 0, 1);
             auto* w = static_cast<const b2WheelJoint*>(j);
             // This is the motor as the scene stores it, not the 300 N m of MotoX::kDriveTorque.
             // -26.18 rad/s is 1500 degrees a second, clockwise.
             EXPECT_FLOAT_EQ(w->GetMaxMotorTorque(), 10.0f);
             EXPECT_NEAR(w->GetMotorSpeed(), -26.18f, 1e-3f);
         }},
        {"backfootaligner", "motor", "frame", "backfoot", [](J j, D) { motorAligner(j); }},
        {"frontfootaligner", "motor", "frame", "frontfoot", [](J j, D) { motorAligner(j); }},
        {"frontshockrestraint2", "rope", "frame", "frontwheel", [](J j, D) { rope(j, 0.591f); }},
        {"frontshockrestraint1", "rope", "frame", "frontwheel", [](J j, D) { rope(j, 0.862f); }},
        {"shouldertowristrestraint", "rope", "frame", "mainBody", [](J j, D) { rope(j, 0.829f); }},
        {"crankpivot", "revolute", "frame", "crank",
         [](J j, D) {
             auto* r = static_cast<const b2RevoluteJoint*>(j);
             // -8.727 rad/s is 500 degrees a second, in the same clockwise sense as the rear
             // wheel.
             EXPECT_FLOAT_EQ(r->GetMaxMotorTorque(), 10000.0f);
             EXPECT_NEAR(r->GetMotorSpeed(), -8.727f, 1e-3f);
         }},
        {"backkneepivot", "revolute", "backupperleg", "backlowerleg", [](J j, D) { revolute(j, true, -2.108f, -0.074f); }},
        {"backanklepivot", "revolute", "backlowerleg", "backfoot",
         [](J j, D) {
             // The foot may turn from -60 to +45 degrees against the lower leg. The helper looks
             // at limits only, so the motor flag is tested separately.
             revolute(j, true, -1.047f, 0.785f);
             EXPECT_TRUE(static_cast<const b2RevoluteJoint*>(j)->IsMotorEnabled());
         }},
        {"backhippivot", "revolute", "mainBody", "backupperleg", [](J j, D) { revolute(j, true, -2.094f, 0.785f); }},
        {"shoulderfriction", "friction", "frame", "mainBody",
         [](J j, D) {
             // A friction joint has no target position; it only resists movement between torso and
             // frame, with up to 50 N and 10 N m.
             auto* f = static_cast<const b2FrictionJoint*>(j);
             EXPECT_FLOAT_EQ(f->GetMaxForce(), 50.0f);
             EXPECT_FLOAT_EQ(f->GetMaxTorque(), 10.0f);
         }},
        {"leanpowerbottom", "distance", "frame", "mainBody", [](J j, D d) { spring(j, d, 8.885f, 10, 1); }},
        {"standpowerright", "distance", "frame", "mainBody", [](J j, D d) { spring(j, d, 10.307f, 4, 1.5f); }},
        {"standpowerleft", "distance", "frame", "mainBody", [](J j, D d) { spring(j, d, 10.307f, 4, 1.5f); }},
        {"joint0", "revolute", "rearwheel", "body3", [](J j, D) { plain(j); }},
        {"leanpowertop", "distance", "frame", "mainBody", [](J j, D d) { spring(j, d, 8.885f, 10, 1); }},
        {"frontwristpivot", "revolute", "frame", "frontlowerarm", [](J j, D) { revolute(j, true, -0.236f, 1.094f); }},
        {"frontelbowpivot", "revolute", "frontupperarm", "frontlowerarm", [](J j, D) { revolute(j, true, -0.113f, 2.256f); }},
        {"frontshoulderpivot", "revolute", "mainBody", "frontupperarm", [](J j, D) { revolute(j, true, -3.162f, 1.324f); }},
        {"frontanklepivot", "revolute", "frontlowerleg", "frontfoot",
         [](J j, D) {
             revolute(j, true, -1.047f, 0.785f);
             EXPECT_TRUE(static_cast<const b2RevoluteJoint*>(j)->IsMotorEnabled());
         }},
        {"rearhiprestraint", "rope", "frame", "mainBody", [](J j, D) { rope(j, 2.488f); }},
        {"frontkneepivot", "revolute", "frontupperleg", "frontlowerleg", [](J j, D) { revolute(j, true, -2.108f, -0.019f); }},
        {"fronthippivot", "revolute", "mainBody", "frontupperleg", [](J j, D) { revolute(j, true, -2.094f, 0.785f); }},
        {"nutcrackerrestraint", "rope", "frame", "mainBody", [](J j, D) { rope(j, 2.035f); }},
        {"joint1", "revolute", "body3", "frame", [](J j, D) { plain(j); }},
        {"frontbearing", "revolute", "frontwheel", "frontshockaligner", [](J j, D) { plain(j); }},
        {"lowerfrontshockaligner", "prismatic", "frame", "frontshockaligner",
         [](J j, D) {
             // The fork slides along an axis tilted about 24 degrees back from upright, atan(0.414
             // / 0.91), with a travel of 0.239 m. Box2D normalises a prismatic axis, hence the
             // division by its length.
             auto* p = static_cast<const b2PrismaticJoint*>(j);
             const b2Vec2 axis = p->GetLocalAxisA();
             EXPECT_NEAR(axis.x, -0.414f / std::hypot(0.414f, 0.91f), 1e-3f);
             EXPECT_NEAR(axis.y, 0.91f / std::hypot(0.414f, 0.91f), 1e-3f);
             EXPECT_TRUE(p->IsLimitEnabled());
             EXPECT_NEAR(p->GetLowerLimit(), 0.0f, 1e-4f);
             EXPECT_NEAR(p->GetUpperLimit(), 0.239f, 1e-4f);
         }},
        {"crouchrestraint", "rope", "frame", "mainBody", [](J j, D) { rope(j, 2.408f); }},
        {"backlegtocrankpivot", "revolute", "crank", "backlowerleg", [](J j, D) { plain(j); }},
        {"joint2", "weld", "tailpipe", "frame", [](J, D) {}},
        {"frontlegtocrankpivot", "revolute", "crank", "frontlowerleg", [](J j, D) { plain(j); }},
        {"frontwheelJoint", "wheel", "frame", "frontwheel", [](J j, D d) { wheel(j, d, -0.428f, 0.904f); }},
    };
    return rows;
}

struct ImageRow {
    const char* name;
    const char* body;
    const char* file;
    // Tells apart pictures that are otherwise alike: backlowerleg and backlowerpants share body,
    // file and height, and differ only in name and in order, 99 against 100.
    float renderOrder;
    float height;
};

// The rows run in ascending render order and are compared by index with what getAllImages returns.
// Images of equal order, such as the two wheels at 181, need their places kept too.
const std::vector<ImageRow>& imageTable() {
    static const std::vector<ImageRow> rows = {
        {"backlowerleg", "backlowerleg", "images/obj/Characters/rider0/character_19.png", 99, 0.722f},
        {"backupperleg", "backupperleg", "images/obj/Characters/rider0/character_22.png", 100, 0.561f},
        {"backlowerpants", "backlowerleg", "images/obj/Characters/rider0/character_19.png", 100, 0.722f},
        {"rearwheel", "rearwheel", "images/obj/Motocycles/Motocross_Orange/wheel.png", 181, 1.011f},
        {"frontwheel", "frontwheel", "images/obj/Motocycles/Motocross_Orange/wheel.png", 181, 1.011f},
        {"frame", "frame", "images/obj/Motocycles/Motocross_Orange/body.png", 200, 1.073f},
        {"image22", "body3", "images/obj/Motocycles/Motocross_Orange/chain.png", 201, 0.542f},
        {"upperforks", "frame", "images/obj/Motocycles/Motocross_Orange/front.png", 201, 0.977f},
        {"lowerforks", "frontshockaligner", "images/obj/Motocycles/Motocross_Orange/fork.png", 202, 0.632f},
        {"torso", "mainBody", "images/obj/Characters/rider0/character_07.png", 208, 0.79f},
        {"frontlowerpants", "frontlowerleg", "images/obj/Characters/rider0/character_19.png", 208, 0.722f},
        {"image1", "mainBody", "images/obj/Characters/rider0/character_03.png", 209, 0.465f},
        {"frontupperleg", "frontupperleg", "images/obj/Characters/rider0/character_22.png", 209, 0.576f},
        {"frontupperarm", "frontupperarm", "images/obj/Characters/rider0/character_10.png", 302, 0.414f},
        {"frontlowerarm", "frontlowerarm", "images/obj/Characters/rider0/character_13.png", 303, 0.228f},
    };
    return rows;
}

class MotoXSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failed read is fatal here, and gtest then skips the test body, so no test works on a
        // half-loaded scene.
        ASSERT_NE(json.readFromString(MotoXScene::text(), error, &world), nullptr) << error;
    }
    // Declared before json and therefore destroyed after it, so the world's bodies and joints
    // outlive the reader that hands out pointers to them. Gravity matters only to the test that
    // steps the world.
    b2World world{b2Vec2(0.0f, -10.0f)};
    b2dJson json;
};

TEST_F(MotoXSceneTest, ReadsWithNothingSkipped) {
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(json.getSkipped().empty()) << json.getSkipped().front();
    std::vector<b2Body*> bodies;
    std::vector<b2Joint*> joints;
    std::vector<b2dJsonImage*> images;
    // The lookups by name in the later tests would not notice an extra body or joint in the scene;
    // equal counts close that gap.
    EXPECT_EQ(json.getAllBodies(bodies), static_cast<int>(bodyTable().size()));
    EXPECT_EQ(json.getAllJoints(joints), static_cast<int>(jointTable().size()));
    EXPECT_EQ(json.getAllImages(images), static_cast<int>(imageTable().size()));
}

TEST_F(MotoXSceneTest, BodiesAndFixturesMatchTheRideTable) {
    for (const BodyRow& row : bodyTable()) {
        SCOPED_TRACE(row.name);
        b2Body* body = json.getBodyByName(row.name);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), row.type);
        EXPECT_NEAR(body->GetPosition().x, row.x, 1e-4f);
        EXPECT_NEAR(body->GetPosition().y, row.y, 1e-4f);
        EXPECT_NEAR(body->GetAngle(), row.angle, 1e-4f);
        EXPECT_FLOAT_EQ(body->GetAngularDamping(), row.angularDamping);
        // A dynamic body loaded asleep would hang in place until something woke it. Static bodies
        // never move, so the question doesn't arise.
        if (row.type == b2_dynamicBody) {
            EXPECT_TRUE(body->IsAwake());
        }
        // Box2D lists fixtures newest first; the table is in file order.
        std::vector<b2Fixture*> fixtures;
        // Inserting at the front turns the list round: for the rear wheel, backwheel,
        // rearwheelmass becomes rearwheelmass, backwheel, as in its row.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) fixtures.insert(fixtures.begin(), f);
        ASSERT_EQ(fixtures.size(), row.fixtures.size());
        for (std::size_t i = 0; i < fixtures.size(); ++i) {
            const FixtureRow& fr = row.fixtures[i];
            const b2Fixture* f = fixtures[i];
            SCOPED_TRACE(fr.name);
            EXPECT_EQ(json.getFixtureName(f), fr.name);
            // Fatal, because the casts below rely on the shape being the one in the row.
            ASSERT_EQ(f->GetType(), fr.shape);
            if (fr.shape == C) {
                EXPECT_NEAR(f->GetShape()->m_radius, fr.size, 1e-4f);
            } else if (fr.shape == P) {
                EXPECT_EQ(static_cast<const b2PolygonShape*>(f->GetShape())->m_count, static_cast<int>(fr.size));
            } else {
                EXPECT_EQ(static_cast<const b2ChainShape*>(f->GetShape())->m_count, static_cast<int>(fr.size));
            }
            EXPECT_NEAR(f->GetDensity(), fr.density, 1e-3f);
            EXPECT_FLOAT_EQ(f->GetFriction(), fr.friction);
            EXPECT_EQ(f->GetFilterData().categoryBits, fr.category);
            EXPECT_EQ(f->GetFilterData().maskBits, fr.mask);
            EXPECT_EQ(f->IsSensor(), fr.sensor);
        }
    }
    // The tyre whose skid throws dirt is the first fixture of the rear wheel.
    EXPECT_EQ(json.getFixtureName(json.getBodyByName("rearwheel")->GetFixtureList()), "backwheel");
}

TEST_F(MotoXSceneTest, JointsMatchTheRideTable) {
    for (const JointRow& row : jointTable()) {
        SCOPED_TRACE(row.name);
        b2Joint* joint = json.getJointByName(row.name);
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(json.getJointTypeName(joint), row.type);
        EXPECT_EQ(json.getBodyName(joint->GetBodyA()), row.bodyA);
        EXPECT_EQ(json.getBodyName(joint->GetBodyB()), row.bodyB);
        row.check(joint, json);
    }
}

TEST_F(MotoXSceneTest, ImagesMatchTheRideTable) {
    std::vector<b2dJsonImage*> images;
    json.getAllImages(images);
    // Fatal, since the loop uses one index for both lists.
    ASSERT_EQ(images.size(), imageTable().size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const ImageRow& row = imageTable()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(images[i]->name, row.name);
        ASSERT_NE(images[i]->body, nullptr);
        EXPECT_EQ(json.getBodyName(images[i]->body), row.body);
        EXPECT_EQ(images[i]->file, row.file);
        EXPECT_FLOAT_EQ(images[i]->renderOrder, row.renderOrder);
        EXPECT_NEAR(images[i]->scale, row.height, 1e-4f);
    }
}

// At rest nothing pulls: springs at their lengths, ropes not stretched,
// every limited joint inside its limits, and no two parts of the ride in
// contact with each other.
TEST_F(MotoXSceneTest, RestPoseIsRelaxed) {
    for (const JointRow& row : jointTable()) {
        SCOPED_TRACE(row.name);
        b2Joint* joint = json.getJointByName(row.name);
        const float gap = (joint->GetAnchorB() - joint->GetAnchorA()).Length();
        const std::string type = json.getJointTypeName(joint);
        if (type == "distance") {
            EXPECT_NEAR(gap, static_cast<b2DistanceJoint*>(joint)->GetLength(), 2e-3f);
        } else if (type == "rope") {
            EXPECT_LE(gap, static_cast<b2DistanceJoint*>(joint)->GetMaxLength() + 1e-3f);
        } else if (type == "revolute" || type == "weld" || type == "wheel") {
            // Hinges, welds and wheels must have their anchors on the same spot. Motor, friction
            // and prismatic joints are not measured, as their anchors may rightly lie apart.
            EXPECT_LT(gap, 2e-3f);
        }
        if (type == "revolute") {
            auto* r = static_cast<b2RevoluteJoint*>(joint);
            if (r->IsLimitEnabled()) {
                // Strictly inside: a joint resting on a limit would not count as relaxed.
                EXPECT_GT(r->GetJointAngle(), r->GetLowerLimit());
                EXPECT_LT(r->GetJointAngle(), r->GetUpperLimit());
            }
        }
    }
    // Box2D finds contacts only inside a step, so one is needed before the list means anything.
    // Free fall covers about 10 / 3600 m in it, under 3 mm, so the pose is still practically the
    // loaded one.
    world.Step(1.0f / 60.0f, 8, 3);
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        // The scene's only static body carries nothing but a sensor, so any solid contact left is
        // between two moving parts of the ride.
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
        ADD_FAILURE() << json.getFixtureName(c->GetFixtureA()) << " touches "
                      << json.getFixtureName(c->GetFixtureB());
    }
}

}  // namespace
