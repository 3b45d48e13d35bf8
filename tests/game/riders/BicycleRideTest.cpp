/*
 * Steps a bicycle through a Box2D world at a fixed 1/60 s and measures how it stands, speeds up,
 * leans and comes apart. TestBicycle opens the right touch, the ready flag and the crank joint to
 * the tests, so they can play the rider without an event dispatcher. The fixture keeps the bicycle
 * in a RefPtr and makes it the forwarder's target before any step runs. Two of the tests also
 * build the motorbike, because their limits are ratios between the two.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "game/riders/Bicycle.h"
#include "game/world/BodyTag.h"
#include "RideFixture.h"

// The shipped bicycle on simple grounds, beside the motorbike: it must stand,
// pedal, top out lower, lean harder and lose its rider whole in a crash.
namespace {

class TestBicycle : public Bicycle {
public:
    static TestBicycle* create(b2World* world) {
        auto* bike = new TestBicycle();
        bike->init();
        bike->initWithWorld(world);
        bike->autorelease();
        return bike;
    }
    // A non-null right touch is what counts as held, so a blank Touch stands in for the finger and
    // null lifts it.
    void holdRight(bool held) { rightTouch.reset(held ? eng::Touch::create() : nullptr); }
    void setReady(bool r) { ready = r; }
    b2RevoluteJoint* crank() const { return crankJoint; }

private:
    TestBicycle() : Bicycle(kRed) {}
};

class BicycleRideTest : public RideFixture {
protected:
    TestBicycle* makeBicycle() {
        bicycle.reset(TestBicycle::create(&world));
        forwarder.target = bicycle.get();
        return bicycle.get();
    }
    // OnAfterStep has to follow Step, because Box2D refuses to create or destroy bodies and joints
    // while a step is running.
    void ride(int n) {
        for (int i = 0; i < n; ++i) {
            bicycle->update(1.0f / 60.0f);
            world.Step(1.0f / 60.0f, 8, 3);
            bicycle->OnAfterStep();
        }
    }
    static float mass(const RUBELoader& ride) {
        float m = 0.0f;
        for (const b2Body* b : ride.getBodies()) m += b->GetMass();
        return m;
    }
    eng::RefPtr<TestBicycle> bicycle;
};

TEST_F(BicycleRideTest, StandsThenPedalsToALowerTopSpeedThanTheMotorbike) {
    addGround(-20.0f, 600.0f, -0.2f);
    ASSERT_NE(makeBicycle(), nullptr);
    EXPECT_TRUE(logs.empty()) << logs.front();
    ASSERT_NE(bicycle->getLeanBody(), nullptr);
    ASSERT_NE(bicycle->getCrashSensor(), nullptr);
    // Four seconds (240 / 60) let the suspension and rider settle before the tight angle and speed
    // limits apply.
    ride(240);
    b2Body* frameBody = bicycle->getLeanBody();
    EXPECT_NEAR(frameBody->GetAngle(), 0.0f, 0.05f);
    EXPECT_FALSE(bicycle->isAirTime());
    EXPECT_LT(std::fabs(frameBody->GetLinearVelocity().x), 0.05f);

    // Pedalling turns the crank and the rear wheel; no engine, no smoke.
    b2RevoluteJoint* crank = bicycle->crank();
    ASSERT_NE(crank, nullptr);
    bicycle->holdRight(true);
    ride(60);
    EXPECT_TRUE(bicycle->isPedaling());
    EXPECT_GT(frameBody->GetLinearVelocity().x, 3.0f);
    // A negative joint speed is clockwise, the way wheels turn when rolling towards +x.
    EXPECT_LT(crank->GetJointSpeed(), -5.0f);
    // This makes 15 s of pedalling in all. Even at the 21 m/s limit that is 315 m, well short of
    // the ground's end at 600.
    ride(840);
    const float top = frameBody->GetLinearVelocity().x;
    EXPECT_TRUE(bicycle->isAlive());
    EXPECT_GT(top, 14.0f);
    // 40 rad/s on the 0.498 m tyre: 20 m/s, half the motorbike's 42.
    EXPECT_LT(top, 21.0f);

    TestMotoX* moto = makeBike();
    ASSERT_NE(moto, nullptr);
    EXPECT_LT(mass(*bicycle), mass(*moto) * 0.65f) << "the bicycle is not lighter";
}

TEST_F(BicycleRideTest, TheSameTiltTurnsTheLighterBicycleFaster) {
    float spin[2] = {};
    for (int which = 0; which < 2; ++which) {
        TearDown();
        SetUp();
        // Up in the air, without gravity: only the lean turns the ride.
        world.SetGravity(b2Vec2(0.0f, 0.0f));
        BikeBase* ride = nullptr;
        if (which == 0) {
            ride = makeBicycle();
            bicycle->setReady(true);
        } else {
            ride = makeBike();
            bike->setReady(true);
        }
        ASSERT_NE(ride, nullptr);
        // tilt is called directly, so no motor or ground contact disturbs the spin. It is repeated
        // for every step because Box2D clears applied torque after each one, and it needs the
        // ready flag set above.
        for (int i = 0; i < 30; ++i) {
            ride->tilt(-5.0f);
            world.Step(1.0f / 60.0f, 8, 3);
        }
        spin[which] = ride->getLeanBody()->GetAngularVelocity();
    }
    EXPECT_GT(spin[0], 0.0f);
    EXPECT_GT(spin[0], spin[1] * 1.3f) << "bicycle " << spin[0] << " rad/s, motorbike " << spin[1];
}

TEST_F(BicycleRideTest, ACrashLetsGoOfTheWholeRider) {
    addGround(-20.0f, 20.0f, -0.2f);
    ASSERT_NE(makeBicycle(), nullptr);
    ride(30);
    b2Body* frameBody = bicycle->getLeanBody();
    b2Body* torso = bicycle->getBody();
    ASSERT_NE(torso, frameBody);
    bicycle->decoupleRiderFromBike();
    EXPECT_EQ(bicycle->getCrashSensor(), nullptr);
    // Nothing joins the rider to the frame any more, directly or through the crank.
    std::vector<const b2Body*> bikeParts{frameBody, bicycle->getRearWheel(), bicycle->getFrontWheel()};
    // The crank has no body getter, so it is picked up as a neighbour of the frame.
    for (const b2JointEdge* e = frameBody->GetJointList(); e; e = e->next)
        bikeParts.push_back(e->other);
    for (const b2Body* part : bikeParts)
        for (const b2JointEdge* e = part->GetJointList(); e; e = e->next)
            EXPECT_NE(e->other, torso) << "joint " << e->joint->GetType() << " still holds the torso";
    ride(60);
    EXPECT_EQ(failures, 0);
}

}  // namespace
