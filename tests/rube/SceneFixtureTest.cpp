// The full fixture scene (every shape, joint type and kind of custom property)
// read in both number encodings of the format.
#include "RubeTestFiles.h"
#include "rube/b2dJson.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

// GoogleTest builds a new object of this class for each test and each parameter, so every test
// loads its own world and may step or change it without touching the others. The parameter is the
// scene's path below tests/rube/.
class SceneFixture : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string text = RubeTestFiles::read(GetParam());
        // A missing file reads as an empty string, so this tells a wrong path from a parse error.
        // A fatal failure in SetUp also keeps the test body from running on a null world.
        ASSERT_FALSE(text.empty()) << GetParam();
        world.reset(json.readFromString(text, error));
        ASSERT_TRUE(world) << error;
        // The fixture scene must load whole. ADD_FAILURE is not fatal, so all skipped items are
        // listed in one run.
        for (const std::string& s : json.getSkipped()) ADD_FAILURE() << "skipped: " << s;
    }

    // A name that is not found is reported here, but null still goes back to the caller: the fatal
    // ASSERT macros work just in functions returning void. The caller has to stop by itself where
    // it can't go on.
    b2Body* body(const char* name) const {
        b2Body* b = json.getBodyByName(name);
        EXPECT_TRUE(b) << name;
        return b;
    }
    // The cast is unchecked, so a joint of another type would come back as a wrong T. That is why
    // the tests compare GetType() with an ASSERT before they read the getters of the type.
    template <class T>
    T* joint(const char* name) const {
        b2Joint* j = json.getJointByName(name);
        EXPECT_TRUE(j) << name;
        return static_cast<T*>(j);
    }

    // Members are destroyed in reverse order, so the world goes before the json object that holds
    // the names and properties of its items.
    b2dJson json;
    std::unique_ptr<b2World> world;
    std::string error;
};

TEST_P(SceneFixture, CountsAndWorldSettings) {
    std::vector<b2Body*> bodies;
    std::vector<b2Fixture*> fixtures;
    std::vector<b2Joint*> joints;
    std::vector<b2dJsonImage*> images;
    EXPECT_EQ(8, json.getAllBodies(bodies));
    EXPECT_EQ(11, json.getAllFixtures(fixtures));
    EXPECT_EQ(12, json.getAllJoints(joints));
    EXPECT_EQ(2, json.getAllImages(images));
    // The same counts are taken from the world itself, so a body or joint created without being
    // listed by the reader would show up.
    EXPECT_EQ(8, world->GetBodyCount());
    EXPECT_EQ(12, world->GetJointCount());
    // Loader order: bodies as in the file, gears after every other joint.
    EXPECT_EQ("ground", json.getBodyName(bodies.front()));
    EXPECT_EQ("weight", json.getBodyName(bodies.back()));
    EXPECT_EQ("hinge", json.getJointName(joints.front()));
    // A gear joint refers to two other joints, which must exist before Box2D can create it.
    EXPECT_EQ("gear", json.getJointName(joints.back()));

    EXPECT_FLOAT_EQ(-9.8f, world->GetGravity().y);
    EXPECT_EQ(10, json.getVelocityIterations());
    EXPECT_EQ(4, json.getPositionIterations());
    EXPECT_FLOAT_EQ(30.0f, json.getStepsPerSecond());
    // Comes last because it moves the bodies. It runs at its own 60 Hz with 8 and 3 iterations,
    // not at the 30 Hz with 10 and 4 read from the scene.
    EXPECT_TRUE(RubeTestFiles::stepsCleanly(*world));
}

TEST_P(SceneFixture, BodyValues) {
    const b2Body* chassis = body("chassis");
    ASSERT_TRUE(chassis);
    EXPECT_EQ(b2_dynamicBody, chassis->GetType());
    EXPECT_FLOAT_EQ(2.0f, chassis->GetPosition().y);
    EXPECT_FLOAT_EQ(0.1f, chassis->GetAngle());
    EXPECT_FLOAT_EQ(0.5f, chassis->GetLinearVelocity().x);
    EXPECT_FLOAT_EQ(0.25f, chassis->GetAngularVelocity());
    EXPECT_FLOAT_EQ(0.2f, chassis->GetLinearDamping());
    EXPECT_FLOAT_EQ(0.3f, chassis->GetAngularDamping());
    EXPECT_FLOAT_EQ(1.5f, chassis->GetGravityScale());
    EXPECT_TRUE(chassis->IsBullet());
    EXPECT_FALSE(chassis->IsSleepingAllowed());
    EXPECT_TRUE(chassis->IsAwake());
    // Box 2 x 0.5 m at density 1; a sensor edge adds nothing.
    EXPECT_FLOAT_EQ(1.0f, chassis->GetMass());

    EXPECT_EQ(b2_staticBody, body("ground")->GetType());
    const b2Body* platform = body("platform");
    EXPECT_EQ(b2_kinematicBody, platform->GetType());
    EXPECT_FALSE(platform->IsAwake()) << "\"awake\" defaults to false";

    // The explicit mass wins over the fixture's.
    const b2Body* weight = body("weight");
    EXPECT_FLOAT_EQ(2.0f, weight->GetMass());
    EXPECT_FLOAT_EQ(0.1f, weight->GetLocalCenter().x);
    // Box2D stores the inertia about the centre of mass and GetInertia() gives it about the body
    // origin. The x offset alone takes 2 × 0.1² = 0.02 off and adds it back, so rounding calls for
    // a tolerance.
    EXPECT_NEAR(1.0f, weight->GetInertia(), 1e-6f);

    std::vector<b2Body*> wheels;
    EXPECT_EQ(2, json.getBodiesByName("wheel", wheels));
    ASSERT_EQ(2u, wheels.size());
    // When several bodies share a name, the lookup by name gives the first of them, in the same
    // order as the list.
    EXPECT_EQ(wheels[0], json.getBodyByName("wheel"));
    EXPECT_FLOAT_EQ(-1.0f, wheels[0]->GetPosition().x);
    EXPECT_FLOAT_EQ(1.0f, wheels[1]->GetPosition().x);
    // Unknown names and null bodies are ordinary input: they give null and an empty name.
    EXPECT_EQ(nullptr, json.getBodyByName("nobody"));
    EXPECT_EQ("", json.getBodyName(nullptr));
}

TEST_P(SceneFixture, FixturesAndShapes) {
    const b2Fixture* box = json.getFixtureByName("chassisBox");
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(0.5f, box->GetFriction());
    EXPECT_FLOAT_EQ(0.2f, box->GetRestitution());
    EXPECT_FLOAT_EQ(1.0f, box->GetDensity());
    EXPECT_FALSE(box->IsSensor());
    EXPECT_EQ(2, box->GetFilterData().categoryBits);
    // 65533 is 0xFFFD, all 16 bits but the one of value 2. That is the box's own category, so two
    // fixtures with this filter don't collide through the mask; the negative group keeps members
    // of the group apart as well.
    EXPECT_EQ(65533, box->GetFilterData().maskBits);
    EXPECT_EQ(-1, box->GetFilterData().groupIndex);
    EXPECT_EQ(4, static_cast<const b2PolygonShape*>(box->GetShape())->m_count);

    // A two-point polygon is the editor's edge.
    const b2Fixture* bumper = json.getFixtureByName("bumper");
    ASSERT_TRUE(bumper);
    EXPECT_TRUE(bumper->IsSensor());
    ASSERT_EQ(b2Shape::e_edge, bumper->GetShape()->GetType());
    // A one-sided edge would let bodies through from behind; this one has to collide from both
    // sides.
    EXPECT_FALSE(static_cast<const b2EdgeShape*>(bumper->GetShape())->m_oneSided);

    // The chain stays in file order, with ghosts continuing its end edges.
    const b2Fixture* ground = json.getFixtureByName("groundChain");
    ASSERT_TRUE(ground);
    ASSERT_EQ(b2Shape::e_chain, ground->GetShape()->GetType());
    const auto* chain = static_cast<const b2ChainShape*>(ground->GetShape());
    ASSERT_EQ(3, chain->m_count);
    EXPECT_FLOAT_EQ(-20.0f, chain->m_vertices[0].x);
    EXPECT_FLOAT_EQ(1.0f, chain->m_vertices[1].y);
    EXPECT_FLOAT_EQ(20.0f, chain->m_vertices[2].x);
    // Each ghost vertex is the end vertex moved on by the length of its edge. For points (-20, 0),
    // (0, 1) and (20, 0) the one before the start is 2 × -20 - 0 = -40 across and 2 × 0 - 1 = -1
    // up; the one after the end mirrors it.
    EXPECT_FLOAT_EQ(-40.0f, chain->m_prevVertex.x);
    EXPECT_FLOAT_EQ(-1.0f, chain->m_prevVertex.y);
    EXPECT_FLOAT_EQ(40.0f, chain->m_nextVertex.x);
    EXPECT_FLOAT_EQ(-1.0f, chain->m_nextVertex.y);

    const b2Fixture* loopFixture = json.getFixtureByName("box outline");
    ASSERT_TRUE(loopFixture);
    const auto* loop = static_cast<const b2ChainShape*>(loopFixture->GetShape());
    // Box2D stores a loop with one vertex more than it was given, so four corners make five. The
    // check is fatal because index 4 is read next.
    ASSERT_EQ(5, loop->m_count) << "a loop repeats its first vertex at the end";
    EXPECT_EQ(loop->m_vertices[0], loop->m_vertices[4]);

    const b2Fixture* edgeFixture = json.getFixtureByName("groundEdge");
    ASSERT_TRUE(edgeFixture);
    ASSERT_EQ(b2Shape::e_edge, edgeFixture->GetShape()->GetType());

    const b2Fixture* tyre = json.getFixtureByName("tyre");
    ASSERT_TRUE(tyre);
    // For a circle m_radius is the real radius, while polygons and edges hold just a thin skin
    // there.
    EXPECT_FLOAT_EQ(0.4f, tyre->GetShape()->m_radius);
    EXPECT_FLOAT_EQ(1.0f, tyre->GetFriction());
    std::vector<b2Body*> wheels;
    json.getBodiesByName("wheel", wheels);
    ASSERT_EQ(2u, wheels.size());
    EXPECT_EQ("", json.getFixtureName(wheels[1]->GetFixtureList())) << "unnamed fixture";
}

TEST_P(SceneFixture, CustomPropertiesOfEveryKindAndItem) {
    const b2Body* ground = body("ground");
    EXPECT_TRUE(json.hasCustomInt(ground, "kind"));
    EXPECT_EQ(7, json.getCustomInt(ground, "kind", 0));
    EXPECT_FLOAT_EQ(0.25f, json.getCustomFloat(ground, "scale", 0.0f));
    EXPECT_EQ("earth", json.getCustomString(ground, "label", ""));
    EXPECT_TRUE(json.getCustomBool(ground, "solid", false));
    // Comparing exactly works because 1.5 and -2 have exact float values in both encodings.
    EXPECT_EQ(b2Vec2(1.5f, -2.0f), json.getCustomVec2(ground, "offset"));
    EXPECT_EQ((b2dJsonColor4{10, 20, 30, 255}), json.getCustomColor(ground, "tint"));
    // Each kind has its own names; missing ones give the caller's default.
    EXPECT_FALSE(json.hasCustomFloat(ground, "kind"));
    EXPECT_FLOAT_EQ(-1.0f, json.getCustomFloat(ground, "kind", -1.0f));
    EXPECT_EQ("none", json.getCustomString(body("chassis"), "label", "none"));

    const b2Fixture* box = json.getFixtureByName("chassisBox");
    EXPECT_EQ("menuPlay", json.getCustomString(box, "onTouchEnd", ""));
    const b2RevoluteJoint* hinge = joint<b2RevoluteJoint>("hinge");
    EXPECT_EQ("creak", json.getCustomString(hinge, "sound"));
    EXPECT_FLOAT_EQ(1.0f, json.getCustomFloat(hinge, "strength", 0.0f));  // "3F800000" in hex
    const b2dJsonImage* image = json.getImageByName("chassisImage");
    ASSERT_TRUE(image);
    EXPECT_TRUE(json.hasCustomFloat(image, "ALIGN_RIGHT"));
    EXPECT_FLOAT_EQ(25.0f, json.getCustomFloat(image, "ALIGN_RIGHT", 0.0f));
    // Properties belong to one item: what the first image has must not turn up on the second.
    EXPECT_FALSE(json.hasCustomFloat(json.getImageByName("sky"), "ALIGN_RIGHT"));
    // The world can carry properties of its own, looked up by its pointer like those of a body or
    // joint.
    EXPECT_EQ("hills", json.getCustomString(world.get(), "level"));
    EXPECT_EQ(42, json.getCustomInt(world.get(), "par"));
}

TEST_P(SceneFixture, JointsInTwoPointFourTerms) {
    const b2Body* ground = body("ground");
    const b2Body* chassis = body("chassis");
    const b2Body* weight = body("weight");
    // Every stiffness call below overwrites both values, so they must be compared with a joint
    // before the next call.
    float k = 0.0f;
    float d = 0.0f;

    const auto* hinge = joint<b2RevoluteJoint>("hinge");
    ASSERT_EQ(e_revoluteJoint, hinge->GetType());
    EXPECT_TRUE(hinge->IsLimitEnabled());
    EXPECT_FLOAT_EQ(-0.5f, hinge->GetLowerLimit());
    EXPECT_FLOAT_EQ(0.75f, hinge->GetUpperLimit());
    EXPECT_TRUE(hinge->IsMotorEnabled());
    EXPECT_FLOAT_EQ(2.0f, hinge->GetMotorSpeed());
    EXPECT_FLOAT_EQ(50.0f, hinge->GetMaxMotorTorque());
    EXPECT_FLOAT_EQ(0.1f, hinge->GetReferenceAngle());
    EXPECT_FLOAT_EQ(1.0f, hinge->GetLocalAnchorA().y);

    const auto* rail = joint<b2PrismaticJoint>("rail");
    ASSERT_EQ(e_prismaticJoint, rail->GetType());
    EXPECT_EQ(b2Vec2(1.0f, 0.0f), rail->GetLocalAxisA());
    EXPECT_FLOAT_EQ(-1.0f, rail->GetLowerLimit());
    EXPECT_FLOAT_EQ(10.0f, rail->GetMaxMotorForce());

    // A 2.3 spring: stiffness and damping from frequency and ratio, no limits.
    const auto* spring = joint<b2DistanceJoint>("spring");
    ASSERT_EQ(e_distanceJoint, spring->GetType());
    EXPECT_FLOAT_EQ(3.0f, spring->GetLength());
    // The ground is static and has no mass, so the weight's 2 kg count alone. At 2 Hz the angular
    // frequency is 2π × 2 ≈ 12.57, which gives a stiffness of 2 × 12.57² ≈ 316 and a damping of 2
    // × 2 × 0.5 × 12.57 ≈ 25.1.
    b2LinearStiffness(k, d, 2.0f, 0.5f, ground, weight);
    EXPECT_FLOAT_EQ(k, spring->GetStiffness());
    EXPECT_FLOAT_EQ(d, spring->GetDamping());
    // Without this, a zero on both sides would pass the two comparisons above.
    EXPECT_GT(k, 0.0f);
    EXPECT_EQ(FLT_MAX, spring->GetMaxLength());
    // The Box2D joint holds stiffness and damping, not the frequency and ratio of the scene. The
    // record keeps those two, so they needn't be worked back from the masses.
    const b2dJsonJointRecord* rec = json.getJointRecord(spring);
    ASSERT_TRUE(rec);
    EXPECT_FLOAT_EQ(2.0f, rec->frequency);
    EXPECT_FLOAT_EQ(0.5f, rec->dampingRatio);

    // A rope is a distance joint that only stops stretching.
    const auto* rope = joint<b2DistanceJoint>("rope");
    ASSERT_EQ(e_distanceJoint, rope->GetType());
    // Box2D reports a plain distance joint here, so the type name must come from what the reader
    // remembers about the joint.
    EXPECT_EQ("rope", json.getJointTypeName(rope));
    EXPECT_FLOAT_EQ(5.0f, rope->GetLength());
    EXPECT_FLOAT_EQ(5.0f, rope->GetMaxLength());
    EXPECT_LE(rope->GetMinLength(), b2_linearSlop) << "0, as far as Box2D allows";
    // With no stiffness and a minimum below the maximum, Box2D applies just the two length limits,
    // and the bodies move freely between them.
    EXPECT_EQ(0.0f, rope->GetStiffness());
    EXPECT_TRUE(rope->GetCollideConnected());

    const auto* rear = joint<b2WheelJoint>("rearSuspension");
    ASSERT_EQ(e_wheelJoint, rear->GetType());
    // Both bodies can move here, so the formula uses their reduced mass, mA × mB / (mA + mB),
    // which is below either mass. Of the two bodies named "wheel" the lookup gives the first, the
    // one at x = -1.
    b2LinearStiffness(k, d, 4.0f, 0.7f, chassis, json.getBodyByName("wheel"));
    EXPECT_FLOAT_EQ(k, rear->GetStiffness());
    EXPECT_FLOAT_EQ(d, rear->GetDamping());
    EXPECT_EQ(b2Vec2(0.0f, 1.0f), rear->GetLocalAxisA());
    EXPECT_FLOAT_EQ(-10.0f, rear->GetMotorSpeed());
    EXPECT_EQ(0.0f, joint<b2WheelJoint>("frontSuspension")->GetStiffness());

    const auto* drive = joint<b2MotorJoint>("drive");
    ASSERT_EQ(e_motorJoint, drive->GetType());
    EXPECT_FLOAT_EQ(3.0f, drive->GetLinearOffset().y);
    EXPECT_FLOAT_EQ(0.2f, drive->GetAngularOffset());
    EXPECT_FLOAT_EQ(100.0f, drive->GetMaxForce());
    EXPECT_FLOAT_EQ(30.0f, drive->GetMaxTorque());
    EXPECT_FLOAT_EQ(0.5f, drive->GetCorrectionFactor());

    const auto* glue = joint<b2WeldJoint>("glue");
    ASSERT_EQ(e_weldJoint, glue->GetType());
    // A weld's spring works on rotation, so inertias take the place of masses. The platform is
    // kinematic and has none, which leaves the arm's.
    b2AngularStiffness(k, d, 3.0f, 0.2f, body("arm"), body("platform"));
    EXPECT_FLOAT_EQ(k, glue->GetStiffness());
    EXPECT_FLOAT_EQ(d, glue->GetDamping());

    const auto* drag = joint<b2FrictionJoint>("drag");
    ASSERT_EQ(e_frictionJoint, drag->GetType());
    EXPECT_FLOAT_EQ(10.0f, drag->GetMaxForce());
    EXPECT_FLOAT_EQ(5.0f, drag->GetMaxTorque());

    // Not a pointer to const like its neighbours, because GetBodyB() is not a const method in
    // Box2D.
    auto* grab = joint<b2MouseJoint>("grab");
    ASSERT_EQ(e_mouseJoint, grab->GetType());
    EXPECT_EQ(b2Vec2(1.0f, 1.5f), grab->GetTarget());
    b2LinearStiffness(k, d, 5.0f, 0.7f, ground, grab->GetBodyB());
    EXPECT_FLOAT_EQ(k, grab->GetStiffness());

    const auto* lift = joint<b2PulleyJoint>("lift");
    ASSERT_EQ(e_pulleyJoint, lift->GetType());
    EXPECT_EQ(b2Vec2(3.0f, 6.0f), lift->GetGroundAnchorA());
    // A pulley keeps lengthA + ratio × lengthB constant, here 4 + 1.5 × 2 = 7, so a wrong length
    // would change how far both sides can travel.
    EXPECT_FLOAT_EQ(4.0f, lift->GetLengthA());
    EXPECT_FLOAT_EQ(2.0f, lift->GetLengthB());
    EXPECT_FLOAT_EQ(1.5f, lift->GetRatio());

    auto* gear = joint<b2GearJoint>("gear");
    ASSERT_EQ(e_gearJoint, gear->GetType());
    // The gear must point at the very joints found by name, not at copies. GetJoint1() and
    // GetJoint2() are not const methods, hence the plain pointer above.
    EXPECT_EQ(json.getJointByName("hinge"), gear->GetJoint1());
    EXPECT_EQ(json.getJointByName("rail"), gear->GetJoint2());
    EXPECT_FLOAT_EQ(2.0f, gear->GetRatio());
}

TEST_P(SceneFixture, ImagesWithEveryField) {
    const b2dJsonImage* im = json.getImageByName("chassisImage");
    ASSERT_TRUE(im);
    EXPECT_EQ("images/chassis.png", im->file);
    EXPECT_EQ("bike/chassis", im->path);
    // The image must be tied to the same body object that the lookup by name gives, not merely to
    // an equal one.
    EXPECT_EQ(json.getBodyByName("chassis"), im->body);
    EXPECT_EQ(b2Vec2(0.1f, 0.2f), im->center);
    EXPECT_FLOAT_EQ(0.3f, im->angle);
    EXPECT_FLOAT_EQ(1.5f, im->scale);
    EXPECT_FLOAT_EQ(2.0f, im->aspectScale);
    EXPECT_TRUE(im->flip);
    EXPECT_FLOAT_EQ(0.5f, im->opacity);
    EXPECT_EQ(0, im->filter);
    EXPECT_FLOAT_EQ(3.0f, im->renderOrder);
    EXPECT_EQ(10, im->colorTint[0]);
    EXPECT_EQ(40, im->colorTint[3]);
    EXPECT_EQ(b2Vec2(-1.5f, -0.75f), im->corners[0]);
    EXPECT_EQ(b2Vec2(1.5f, 0.75f), im->corners[2]);

    // Fixed in the world, defaults elsewhere, corners worked out.
    const b2dJsonImage* sky = json.getImageByName("sky");
    ASSERT_TRUE(sky);
    EXPECT_EQ(nullptr, sky->body);
    EXPECT_FLOAT_EQ(1.0f, sky->opacity);
    EXPECT_FALSE(sky->flip);
    EXPECT_EQ(255, sky->colorTint[0]);
    EXPECT_EQ(255, sky->colorTint[3]);
    // Counter-clockwise from the lower left: 3 wide and 2 high around the centre (5, 5).
    const b2Vec2 expected[4] = {{3.5f, 4.0f}, {6.5f, 4.0f}, {6.5f, 6.0f}, {3.5f, 6.0f}};
    for (int i = 0; i < 4; ++i) {
        // Worked-out corners may be off by a rounding step, so each coordinate is compared with a
        // tolerance instead of the exact == of b2Vec2.
        EXPECT_FLOAT_EQ(expected[i].x, sky->corners[i].x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, sky->corners[i].y) << i;
    }
}

// Runs every TEST_P above once per file. Both files have to hold the same scene, since the
// expected values are shared.
INSTANTIATE_TEST_SUITE_P(Encodings, SceneFixture,
                         ::testing::Values("scenes/full-decimal.json", "scenes/full-hex.json"));

// Writes both worlds out again and compares the text, which covers values that the tests above
// don't name. Both readers are built with the same argument, so a difference comes from what was
// loaded. Neither world is stepped, as that would move the bodies.
TEST(SceneEncodings, DecimalAndHexFilesBuildTheSameWorld) {
    b2dJson dec(true);
    b2dJson hex(true);
    std::string error;
    std::unique_ptr<b2World> a(dec.readFromString(RubeTestFiles::read("scenes/full-decimal.json"), error));
    std::unique_ptr<b2World> b(hex.readFromString(RubeTestFiles::read("scenes/full-hex.json"), error));
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(dec.writeToString(a.get()), hex.writeToString(b.get()));
}

TEST(SceneMembers, ItemsWithManyUnknownMembersReadAsWithFew) {
    // Items of a few members are read from a list of their keys, larger ones
    // by searching; both must find the same values.
    const std::string text = RubeTestFiles::read("scenes/full-decimal.json");
    Json::Value root;
    std::string error;
    Json::CharReaderBuilder reader;
    ASSERT_TRUE(std::unique_ptr<Json::CharReader>(reader.newCharReader())
                    ->parse(text.data(), text.data() + text.size(), &root, &error))
        << error;
    auto pad = [](Json::Value& item) {
        // Adding a member to a value that is not an object is an error in JsonCpp.
        if (!item.isObject()) return;
        for (int i = 0; i < 30; ++i) item["unknown" + std::to_string(i)] = i;
    };
    pad(root);
    for (const char* list : {"body", "joint", "image"}) {
        for (Json::Value& item : root[list]) {
            pad(item);
            // The non-const lookup adds a null "fixture" to items that have none, such as joints
            // and images. For them it is one more member the reader has to ignore.
            for (Json::Value& fixture : item["fixture"]) pad(fixture);
        }
    }
    b2dJson plain(true), padded(true);
    std::unique_ptr<b2World> a(plain.readFromString(text, error));
    std::unique_ptr<b2World> b(padded.readFromString(Json::writeString(Json::StreamWriterBuilder(), root), error));
    ASSERT_TRUE(a && b) << error;
    // Unknown members are passed over silently; they don't count as items left out.
    EXPECT_TRUE(padded.getSkipped().empty());
    EXPECT_EQ(plain.writeToString(a.get()), padded.writeToString(b.get()));
}

TEST(SceneIntoWorld, AddsToTheGivenWorldAndListsOnlyThisLoad) {
    b2World world(b2Vec2(0.0f, -1.0f));
    b2BodyDef def;
    world.CreateBody(&def);
    b2dJson json;
    std::string error;
    // The world lives on the stack and the result is this same pointer, so it must not be handed
    // to a unique_ptr as in the other tests.
    b2World* out = json.readFromString(RubeTestFiles::read("scenes/full-decimal.json"), error, &world);
    EXPECT_EQ(&world, out);
    // The body made above plus the 8 of the scene; the reader's own list further down has just the
    // 8.
    EXPECT_EQ(9, world.GetBodyCount());
    EXPECT_FLOAT_EQ(-1.0f, world.GetGravity().y) << "the world's own settings stay";
    std::vector<b2Body*> bodies;
    EXPECT_EQ(8, json.getAllBodies(bodies));
    EXPECT_EQ("hills", json.getCustomString(&world, "level"));
}

TEST(SceneSprings, ChangingASpringKeepsStiffnessAndRecordInStep) {
    b2dJson json(true);
    std::string error;
    std::unique_ptr<b2World> world(
        json.readFromString(RubeTestFiles::read("scenes/full-decimal.json"), error));
    ASSERT_TRUE(world) << error;
    auto* rear = static_cast<b2WheelJoint*>(json.getJointByName("rearSuspension"));
    ASSERT_TRUE(rear);
    ASSERT_TRUE(json.setJointSpring(rear, 6.0f, 0.3f));
    float k = 0.0f;
    float d = 0.0f;
    // The expected values use the joint's own two bodies, because stiffness depends on their
    // masses as well as on the frequency and ratio.
    b2LinearStiffness(k, d, 6.0f, 0.3f, rear->GetBodyA(), rear->GetBodyB());
    EXPECT_FLOAT_EQ(k, rear->GetStiffness());
    EXPECT_FLOAT_EQ(d, rear->GetDamping());
    EXPECT_FLOAT_EQ(6.0f, json.getJointRecord(rear)->frequency);
    // Written back in the file's words, the new spring is what appears.
    const Json::Value scene = json.b2j(world.get());
    // Without the flag the test would pass when no joint of that name is written at all.
    bool found = false;
    for (const Json::Value& j : scene["joint"]) {
        if (j["name"].asString() != "rearSuspension") continue;
        found = true;
        EXPECT_FLOAT_EQ(6.0f, j["springFrequency"].asFloat());
        EXPECT_FLOAT_EQ(0.3f, j["springDampingRatio"].asFloat());
    }
    EXPECT_TRUE(found);
    // A revolute joint has no spring, so the call must refuse it and say so by its result.
    EXPECT_FALSE(json.setJointSpring(json.getJointByName("hinge"), 1.0f, 1.0f));
}

}  // namespace
