/*
 * Loads the bicycle from a small scene written to a temporary folder, so the tests can compare its
 * joints with known numbers. SetUp writes the blue file, narrows the file search to that folder
 * and builds the bike from it. The tests then call the motor and release methods directly and read
 * the result back from Box2D. The last test asks for the red file, which is never written, to see
 * that an empty bike survives the same calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/events/Touch.h"
#include "game/riders/Bicycle.h"
#include "RideFixture.h"
#include "tests/support/TempDir.h"

// The pedal bike from a scene file: drive, crank and brake, and the base
// rider release.
namespace {

// Frame "vehicle" with two wheels, a crank and a rider joined by the seven
// joints the base release destroys.
const char* const kBicycleScene = R"({
  "gravity": {"x": 0, "y": -10},
  "body": [
    {"name": "vehicle", "type": 2, "position": {"x": 0, "y": 1}, "awake": true,
     "fixture": [{"name": "frame", "density": 10, "friction": 0.5,
                  "polygon": {"vertices": {"x": [-0.8, 0.8, 0.8, -0.8], "y": [-0.1, -0.1, 0.1, 0.1]}}}]},
    {"name": "rearwheel", "type": 2, "position": {"x": -0.8, "y": 0.5}, "awake": true,
     "fixture": [{"name": "tyre", "density": 5, "friction": 1, "circle": {"center": 0, "radius": 0.4}}]},
    {"name": "frontwheel", "type": 2, "position": {"x": 0.8, "y": 0.5}, "awake": true,
     "fixture": [{"name": "tyre", "density": 5, "friction": 1, "circle": {"center": 0, "radius": 0.4}}]},
    {"name": "crank", "type": 2, "position": {"x": 0, "y": 0.7}, "awake": true,
     "fixture": [{"name": "crank", "density": 1, "sensor": true, "circle": {"center": 0, "radius": 0.1}}]},
    {"name": "mainBody", "type": 2, "position": {"x": 0, "y": 1.8}, "awake": true,
     "fixture": [{"name": "torso", "density": 5, "friction": 1,
                  "polygon": {"vertices": {"x": [-0.2, 0.2, 0.2, -0.2], "y": [-0.4, -0.4, 0.4, 0.4]}}},
                 {"name": "fixturePlayerCollapseSensor", "density": 0, "sensor": true,
                  "filter-categoryBits": 32, "filter-maskBits": 1,
                  "circle": {"center": {"x": 0, "y": 0.5}, "radius": 0.2}}]}
  ],
  "joint": [
    {"type": "revolute", "name": "rearDrivejoint", "bodyA": 0, "bodyB": 1,
     "anchorA": {"x": -0.8, "y": -0.5}, "anchorB": 0, "enableMotor": false,
     "maxMotorTorque": 50, "motorSpeed": 20},
    {"type": "wheel", "name": "wheeljoint0", "bodyA": 0, "bodyB": 2,
     "anchorA": {"x": 0.8, "y": -0.5}, "anchorB": 0, "localAxisA": {"x": 0, "y": 1},
     "maxMotorTorque": 30, "motorSpeed": 10, "springFrequency": 4, "springDampingRatio": 0.7},
    {"type": "revolute", "name": "revolutejoint15", "bodyA": 0, "bodyB": 3,
     "anchorA": {"x": 0, "y": -0.3}, "anchorB": 0, "maxMotorTorque": 40, "motorSpeed": -5},
    {"type": "distance", "name": "distancejoint3", "bodyA": 0, "bodyB": 4,
     "anchorA": {"x": -0.5, "y": 0}, "anchorB": {"x": 0, "y": -0.4}, "length": 0.64},
    {"type": "distance", "name": "distancejoint4", "bodyA": 0, "bodyB": 4,
     "anchorA": {"x": 0.5, "y": 0}, "anchorB": {"x": 0, "y": -0.4}, "length": 0.64},
    {"type": "distance", "name": "distancejoint5", "bodyA": 0, "bodyB": 4,
     "anchorA": {"x": -0.5, "y": 0}, "anchorB": {"x": 0, "y": 0.4}, "length": 1.3},
    {"type": "distance", "name": "distancejoint6", "bodyA": 0, "bodyB": 4,
     "anchorA": {"x": 0.5, "y": 0}, "anchorB": {"x": 0, "y": 0.4}, "length": 1.3},
    {"type": "revolute", "name": "revolutejoint8", "bodyA": 0, "bodyB": 4,
     "anchorA": {"x": 0, "y": 0.4}, "anchorB": {"x": 0, "y": -0.4}},
    {"type": "revolute", "name": "revolutejoint9", "bodyA": 3, "bodyB": 4,
     "anchorA": 0, "anchorB": {"x": 0, "y": -1.1}},
    {"type": "revolute", "name": "revolutejoint10", "bodyA": 0, "bodyB": 4,
     "anchorA": {"x": 0, "y": 0.4}, "anchorB": {"x": 0, "y": -0.4}}
  ]
})";

class BicycleTest : public RideFixture {
protected:
    // The order matters: an ofstream does not create folders, so they come first, and both the
    // file and the search path must be in place before Bicycle::create looks for the scene.
    void SetUp() override {
        RideFixture::SetUp();
        std::filesystem::create_directories(dir + "/templates/bikes");
        // The unnamed stream closes at the end of this statement, which flushes the whole scene to
        // disk before it is read.
        std::ofstream(dir + "/" + Bicycle::kBlue) << kBicycleScene;
        eng::FileUtils::getInstance()->setSearchPaths({dir});
        // The wheels are centred at y = 0.5 with radius 0.4, so they just touch a ground at 0.1
        // and the bike does not drop at the start.
        addGround(-20.0f, 20.0f, 0.1f);
        cycle.reset(Bicycle::create(&world, Bicycle::kBlue));
        ASSERT_TRUE(cycle);
        forwarder.target = cycle.get();
    }
    // The bike goes first, while the fixture's world, which owns its bodies and joints, is still
    // there.
    void TearDown() override {
        cycle.reset();
        RideFixture::TearDown();
    }
    // The cast holds because the scene declares rearDrivejoint as revolute; with another joint
    // type there it would be invalid. A null joint stays null, so callers can still test for it.
    b2RevoluteJoint* rear() const { return static_cast<b2RevoluteJoint*>(cycle->getRearDriveJoint()); }

    testsupport::TempDir tmp{"tavrox-bicycle"};
    // Members are initialised in the order of declaration, so tmp must stay above dir. Destruction
    // runs backwards, which lets go of the bike before the folder.
    const std::string dir = tmp.path().string();
    eng::RefPtr<Bicycle> cycle;
};

TEST_F(BicycleTest, LoadsItsFileAndParksItsMotors) {
    EXPECT_EQ(cycle->getFilename(), Bicycle::kBlue);
    ASSERT_NE(cycle->getBody(), nullptr);
    EXPECT_FLOAT_EQ(cycle->getBody()->GetPosition().y, 1.0f);  // "vehicle"
    EXPECT_NE(cycle->getLeanBody(), nullptr);
    ASSERT_NE(rear(), nullptr);
    // The file gives this motor a torque of 50 and a speed of 20. Loading sets both to zero so the
    // bike stands still, yet must remember them, since pedalling brings them back in the next
    // test.
    EXPECT_FLOAT_EQ(rear()->GetMaxMotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(rear()->GetMotorSpeed(), 0.0f);
    EXPECT_NE(cycle->getCrashSensor(), nullptr);
}

TEST_F(BicycleTest, PedalsCrankAndFrontDriveAndBrakes) {
    // The first argument drives and the second brakes. The file's speed of 20 comes back as -20,
    // because a clockwise wheel rolls towards +x.
    cycle->updateMotorSpeed(true, false);
    EXPECT_TRUE(rear()->IsMotorEnabled());
    EXPECT_FLOAT_EQ(rear()->GetMaxMotorTorque(), 50.0f);
    EXPECT_FLOAT_EQ(rear()->GetMotorSpeed(), -20.0f);
    EXPECT_TRUE(cycle->isPedaling());
    EXPECT_EQ(cycle->getDriveState(), BikeBase::kDriving);

    // The brake is a motor too: a target speed of zero with a large torque holds the wheel still.
    cycle->updateMotorSpeed(false, true);
    EXPECT_FLOAT_EQ(rear()->GetMaxMotorTorque(), 1000.0f);
    EXPECT_FLOAT_EQ(rear()->GetMotorSpeed(), 0.0f);
    EXPECT_TRUE(cycle->isBraking());

    // With neither role the motor is switched off rather than set to zero speed, which would brake
    // instead of letting the wheel roll.
    cycle->updateMotorSpeed(false, false);
    EXPECT_FALSE(rear()->IsMotorEnabled());
    EXPECT_FALSE(cycle->isBraking());
    EXPECT_FALSE(cycle->isPedaling());
    EXPECT_EQ(cycle->getDriveState(), BikeBase::kCoasting);
    frames(30);  // the world takes motors switched on and off
}

TEST_F(BicycleTest, BaseReleaseDropsTheSevenRiderJointsAndTheSensor) {
    b2Body* rider = nullptr;
    // The rider is found by height: it starts at y = 1.8, the frame at 1.0, the crank and wheels
    // lower still. This works only before the first step moves anything.
    for (b2Body* b : cycle->getBodies())
        if (b->GetPosition().y > 1.5f) rider = b;
    ASSERT_NE(rider, nullptr);
    int before = 0;
    // A body's list has one edge for each joint, so the count is four distance joints and three
    // revolute ones, of which one leads to the crank.
    for (b2JointEdge* e = rider->GetJointList(); e; e = e->next) ++before;
    EXPECT_EQ(before, 7);
    cycle->decoupleRiderFromBike();
    EXPECT_EQ(rider->GetJointList(), nullptr);
    EXPECT_EQ(cycle->getCrashSensor(), nullptr);
    // Destroying a joint twice would corrupt the world, so the first call must leave no stale
    // pointers behind.
    cycle->decoupleRiderFromBike();  // nothing left to release
    frames(10);
}

TEST_F(BicycleTest, AMissingFileGivesAnEmptyBikeNotACrash) {
    eng::RefPtr<Bicycle> none(Bicycle::create(&world, Bicycle::kRed));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getBody(), nullptr);
    EXPECT_EQ(none->getRearDriveJoint(), nullptr);
    // Each of these calls meets missing bodies and joints and has to pass over them.
    none->updateMotorSpeed(true, false);
    none->tilt(5.0f);
    none->update(1.0f / 60.0f);
    none->OnAfterStep();
    EXPECT_EQ(none->getTraveledDistance(), 0);
}

}  // namespace
