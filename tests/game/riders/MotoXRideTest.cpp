/*
 * Takes a loaded bike through short simulated rides and checks the outcome within tolerances. A
 * test usually lays ground through RideFixture, builds the bike, holds the throttle or brake and
 * advances the world in fixed frames, 60 to a second. It then reads the physics bodies, the bike's
 * state and the fixture's counters for failures and sounds. Input stays held until it is released.
 * Tests that loop over several grounds call TearDown and SetUp inside the body, so every pass
 * starts with an empty world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/audio/NullAudioBackend.h"
#include "engine/notify/NotificationCenter.h"
#include "game/riders/MotoX.h"
#include "game/world/BodyTag.h"
#include "game/world/EnterTerrainSectionData.h"
#include "RideFixture.h"

// The bike from the built-in scene on simple grounds: it must stand, ride,
// climb and crash the way a player expects.
namespace {

class MotoXRideTest : public RideFixture {
protected:
    b2Body* frameBody() const { return bike->getLeanBody(); }
    float speed() const { return frameBody()->GetLinearVelocity().x; }
    // The torso's place on the bike, relative to where it was loaded.
    b2Vec2 torsoShift() const {
        // Measured in the frame's own coordinates, so riding along or pitching changes nothing;
        // only movement between torso and frame counts. remember() has to run first, otherwise the
        // shift is taken from the frame's origin.
        return frameBody()->GetLocalPoint(bike->getBody()->GetPosition()) - torsoAtRest;
    }
    void remember() { torsoAtRest = frameBody()->GetLocalPoint(bike->getBody()->GetPosition()); }
    // Any kind of joint counts. Box2D enters a joint in the lists of both its bodies, so the order
    // of the arguments doesn't matter.
    bool jointed(const b2Body* a, const b2Body* b) const {
        for (const b2JointEdge* e = a->GetJointList(); e; e = e->next)
            if (e->other == b) return true;
        return false;
    }

    b2Vec2 torsoAtRest{0.0f, 0.0f};
};

TEST_F(MotoXRideTest, SettlesUprightOnBothWheelsOnAChainOrABox) {
    for (bool box : {false, true}) {
        SCOPED_TRACE(box ? "box" : "chain");
        TearDown();
        SetUp();
        if (box) {
            // The top lies at -1.2 + 1.0 = -0.2, level with the chain. The wheels are loaded at
            // 0.328 with radius 0.498, so their lowest point is -0.17 and the bike drops 3 cm.
            addBox(0.0f, -1.2f, 20.0f, 1.0f);
        } else {
            addGround(-20.0f, 20.0f, -0.2f);
        }
        ASSERT_NE(makeBike(), nullptr);
        remember();
        frames(300);
        EXPECT_NEAR(frameBody()->GetAngle(), 0.0f, 0.05f);
        EXPECT_GT(bike->getRearGroundContacts(), 0);
        EXPECT_GT(bike->getFrontGroundContacts(), 0);
        EXPECT_FALSE(bike->isAirTime());
        EXPECT_TRUE(bike->isAlive());
        EXPECT_EQ(failures, 0);
        EXPECT_LT(torsoShift().Length(), 0.05f);
        EXPECT_LT(std::fabs(speed()), 0.05f);
    }
}

TEST_F(MotoXRideTest, ThrottleAcceleratesToARaceSpeedOnTheFlat) {
    addGround(-20.0f, 400.0f, -0.2f);
    makeBike();
    remember();
    bike->holdRight(true);
    // Three seconds at about 5 m/s^2 give some 15 m/s, well inside the range asked for below.
    frames(180);
    // About 5 m/s^2 of push from the 300 N m motor: brisk, not a rocket.
    EXPECT_GT(speed(), 10.0f);
    EXPECT_LT(speed(), 25.0f);
    EXPECT_NEAR(frameBody()->GetAngle(), 0.0f, 0.1f);
    EXPECT_FALSE(bike->isAirTime());
    EXPECT_TRUE(bike->isAlive());
    EXPECT_LT(torsoShift().Length(), 0.08f);
}

TEST_F(MotoXRideTest, ClimbsAGentleSlope) {
    addSlope(-20.0f, 8.0f, 200.0f, -0.2f, 12.0f);
    makeBike();
    bike->holdRight(true);
    frames(360);
    const b2Vec2 p = frameBody()->GetPosition();
    EXPECT_GT(p.x, 40.0f);
    // The bound runs 0.3 m below the surface: at x = 40 it is 32 * 0.2126 - 0.5 = 6.3, against
    // ground at 6.6. A bike that fell through the line fails here.
    EXPECT_GT(p.y, (p.x - 8.0f) * std::tan(12.0f * b2_pi / 180.0f) - 0.5f);
    EXPECT_GT(speed(), 5.0f);
    EXPECT_TRUE(bike->isAlive());
}

TEST_F(MotoXRideTest, ThrottleInTheAirSpinsTheWheelUpAndLeavesTheFrameStill) {
    // Box2D turns a body at most a quarter turn a step: a motor asking more
    // never gets there and keeps its full torque on the frame.
    const float spinCap = b2_maxRotation * 60.0f;
    // A quarter turn a step at 60 steps a second is about 94.2 rad/s, which puts the limit for the
    // drive speed at 89.5.
    EXPECT_LT(MotoX::kDriveSpeed, spinCap * 0.95f);
    makeBike();  // no ground: a long jump
    for (b2Body* b : bike->getBodies()) b->SetGravityScale(0.0f);
    bike->holdRight(true);
    frames(240);
    // A wheel joint's motor regulates the wheel's spin relative to the frame, so the frame's own
    // spin is taken off. Negative is clockwise, which rolls the bike towards +x.
    const float wheel = bike->getRearWheel()->GetAngularVelocity() - frameBody()->GetAngularVelocity();
    EXPECT_NEAR(wheel, -MotoX::kDriveSpeed, 0.05f * MotoX::kDriveSpeed);
    EXPECT_LT(std::fabs(frameBody()->GetAngularVelocity()), 0.5f) << "the bike spins backwards on";
}

TEST_F(MotoXRideTest, ClimbsASteepSlopeWithTheTorqueItHadBefore) {
    // Pins the torque, so a stronger motor can't be what makes the climb pass.
    EXPECT_FLOAT_EQ(MotoX::kDriveTorque, 300.0f);
    addSlope(-20.0f, 8.0f, 200.0f, -0.2f, 25.0f);
    makeBike();
    bike->holdRight(true);
    frames(300);
    const b2Vec2 p = frameBody()->GetPosition();
    EXPECT_GT(p.x, 25.0f);
    EXPECT_GT(p.y, (p.x - 8.0f) * std::tan(25.0f * b2_pi / 180.0f) - 0.6f);
    EXPECT_TRUE(bike->isAlive());
}

TEST_F(MotoXRideTest, BrakingStopsTheBike) {
    addGround(-20.0f, 400.0f, -0.2f);
    makeBike();
    bike->holdRight(true);
    frames(120);
    const float before = speed();
    bike->holdRight(false);
    bike->holdLeft(true);
    // The rear wheel locks and skids: a few metres per second per second.
    frames(60);
    EXPECT_LT(speed(), before - 2.0f);
    frames(180);
    // The run-up must have reached real speed, or the near standstill checked next would prove
    // little.
    EXPECT_GT(before, 8.0f);
    EXPECT_LT(speed(), 0.5f);
    EXPECT_TRUE(bike->isAlive());
}

TEST_F(MotoXRideTest, UpsideDownDropCrashesOnceAndThrowsTheRiderOff) {
    addGround(-20.0f, 20.0f, -0.2f);
    makeBike();
    // Turn the whole ride over about its middle and lift it clear.
    const b2Vec2 middle(1.2f, 1.0f);
    // 2 * middle - p together with half a turn is a rigid rotation about the middle, so no joint
    // is stretched. The frame goes from (1.335, 0.856) to (2.4 - 1.335, 2 - 0.856 + 1.5) = (1.065,
    // 2.644).
    for (b2Body* b : bike->getBodies()) {
        const b2Vec2 p = b->GetPosition();
        b->SetTransform(middle + middle - p + b2Vec2(0.0f, 1.5f), b->GetAngle() + b2_pi);
    }
    b2Body* rear = bike->getRearWheel();
    // Both joints must exist before the crash, or finding them gone later would mean nothing.
    ASSERT_TRUE(jointed(rear, frameBody()));
    ASSERT_TRUE(jointed(bike->getBody(), frameBody()));
    frames(240);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(bike->isAlive());
    EXPECT_TRUE(bike->hasFailed());
    EXPECT_EQ(bike->getCrashSensor(), nullptr);
    // Rider and rear wheel are loose; the motor keeps running without harm.
    EXPECT_FALSE(jointed(bike->getBody(), frameBody()));
    EXPECT_FALSE(jointed(rear, frameBody()));
    EXPECT_EQ(bike->getMotorJoint(), nullptr);
    EXPECT_EQ(audio->effectPlayCount(MotoX::kCrashSoundFile), 1);
    // Throttle on a wreck without a motor joint must not report a second failure.
    bike->holdRight(true);
    frames(60);
    EXPECT_EQ(failures, 1);
}

TEST_F(MotoXRideTest, TwoCrashContactsInOneStepFailOnce) {
    addGround(-20.0f, 20.0f, -0.2f);
    makeBike();
    // Two pieces of ground right in the helmet's sensor from the start.
    addBox(1.30f, 2.00f, 0.04f, 0.04f);
    addBox(1.45f, 1.95f, 0.04f, 0.04f);
    // A single step begins both contacts, so the second one meets a bike that has already crashed.
    frame();
    EXPECT_TRUE(bike->isCrashed());
    EXPECT_EQ(failures, 1);
    frames(30);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(audio->effectPlayCount(MotoX::kCrashSoundFile), 1);
}

TEST_F(MotoXRideTest, AirTimeWhenBothWheelsLeaveTheGround) {
    addGround(-20.0f, 20.0f, -0.2f);
    makeBike();
    for (b2Body* b : bike->getBodies()) b->SetTransform(b->GetPosition() + b2Vec2(0.0f, 1.0f), b->GetAngle());
    frame();
    EXPECT_TRUE(bike->isAirTime());
    frames(120);
    EXPECT_FALSE(bike->isAirTime());
    // Lean control waits until a wheel has once left the ground.
    for (b2Body* b : bike->getBodies()) {
        b->SetTransform(b->GetPosition() + b2Vec2(0.0f, 1.0f), b->GetAngle());
        b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    // One step is enough: Box2D ends the wheel contacts as soon as it finds the shapes apart.
    frame();
    EXPECT_TRUE(bike->isAirTime());
    EXPECT_EQ(bike->getRearGroundContacts(), 0);
    EXPECT_EQ(bike->getFrontGroundContacts(), 0);
    EXPECT_TRUE(bike->isReady());
}

TEST_F(MotoXRideTest, SectionSensorPostsEntryWithoutFailing) {
    addGround(-20.0f, 100.0f, -0.2f);
    // Entry sensors of two sections: index 3, and the -1 that means none.
    auto sensor = [this](float x, int index) {
        b2BodyDef def;
        def.position.Set(x, 5.0f);
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.2f, 5.0f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        b->CreateFixture(&fixture);
        BodyTag::attach(b, index, 0, BodyTag::kSectionSensor);
        return b;
    };
    b2Body* entry = sensor(12.0f, 3);
    sensor(20.0f, -1);
    int posts = 0;
    // A value no sensor carries, to tell an unset index from the -1 section.
    int index = -99;
    eng::Vec2 at;
    // The lambda refers to locals of this test. It is registered under this, so the
    // removeAllObservers(this) that opens TearDown drops it.
    eng::NotificationCenter::getInstance()->addObserver(
        this, EnterTerrainSectionData::kNotificationName, [&](eng::Ref* sender) {
            auto* data = dynamic_cast<EnterTerrainSectionData*>(sender);
            ASSERT_NE(data, nullptr);
            ++posts;
            index = data->sectionIndex;
            at = data->position;
        });
    makeBike();
    bike->holdRight(true);
    frames(240);
    // The bike has to be past the second sensor too, otherwise a single post would not show that
    // -1 stays silent.
    ASSERT_GT(frameBody()->GetPosition().x, 22.0f);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(index, 3);
    // Positions are posted at 32 units a metre: the sensor at (12, 5) gives (384, 160).
    EXPECT_FLOAT_EQ(at.x, entry->GetPosition().x * 32.0f);
    EXPECT_FLOAT_EQ(at.y, entry->GetPosition().y * 32.0f);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(bike->isAlive());
}

// Dirt is a static ground of friction strictly between 0.7 and 0.9, as the
// floats store them: 0.9f counts, 0.7f does not.
TEST_F(MotoXRideTest, DirtIsRecognisedByFriction) {
    // 0.9f is stored as about 0.89999998 and 0.7f as about 0.69999999, both just under the decimal
    // value, which decides the two edge cases.
    const struct {
        float friction;
        bool dirt;
    } cases[] = {{0.8f, true}, {0.9f, true}, {0.7f, false}, {1.0f, false}, {0.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.friction);
        TearDown();
        SetUp();
        addGround(-20.0f, 20.0f, -0.2f, c.friction);
        makeBike();
        frames(30);
        EXPECT_EQ(bike->getDirtContactCount() > 0, c.dirt);
    }
}

TEST_F(MotoXRideTest, WheelspinOnDirtThrowsParticlesAndNotOnGrip) {
    for (float friction : {0.8f, 1.0f}) {
        SCOPED_TRACE(friction);
        TearDown();
        SetUp();
        addGround(-20.0f, 400.0f, -0.2f, friction);
        makeBike();
        bike->holdRight(true);
        frames(90);
        if (friction < 0.9f) {
            EXPECT_GT(bike->getActiveParticleCount(), 0);
        } else {
            EXPECT_EQ(bike->getActiveParticleCount(), 0);
        }
        EXPECT_LE(static_cast<int>(bike->getParticlePool().size()), BikeBase::kParticlePoolSize);
    }
}

TEST_F(MotoXRideTest, SkiddingOnDirtSqueaksOnceAndNotInTheAir) {
    addGround(-20.0f, 400.0f, -0.2f, 0.8f);
    makeBike();
    bike->holdRight(true);
    frames(120);
    bike->holdRight(false);
    bike->holdLeft(true);
    frames(60);
    EXPECT_EQ(audio->effectPlayCount(MotoX::kSqueakSoundFile), 1);
    bike->holdLeft(false);
    // One frame lets the bike notice the released brake and give up the sound, after which the
    // handle is -1.
    frame();
    EXPECT_EQ(bike->getSqueakSound(), -1);

    // Braking high above the ground never squeaks.
    for (b2Body* b : bike->getBodies()) b->SetTransform(b->GetPosition() + b2Vec2(0.0f, 30.0f), b->GetAngle());
    bike->holdLeft(true);
    frames(30);
    EXPECT_TRUE(bike->isAirTime());
    EXPECT_EQ(audio->effectPlayCount(MotoX::kSqueakSoundFile), 1);
}

}  // namespace
