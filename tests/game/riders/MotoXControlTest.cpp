/*
 * Sets the two touch roles on a motorbike, runs frames and reads back the rear motor, the engine
 * loops and the smoke. Sounds are followed through the audio backend by id and play count, smoke
 * by its particle total. MotoXControlTest starts each test with a bike on flat ground, while
 * MotoXColourTest leaves the bike to the test, since colour and search path must be settled before
 * it is built. The text replacement is tested alone, without a bike.
 */
#include <gtest/gtest.h>

#include <string>

#include <box2d/box2d.h>

#include "engine/audio/NullAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/TextureCache.h"
#include "game/data/CommonSettings.h"
#include "game/riders/MotoX.h"
#include "RideFixture.h"

// Motor, sounds and smoke from the two touch roles, and the colour swap.
namespace {

class MotoXControlTest : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        addGround(-20.0f, 100.0f, -0.2f);
        makeBike();
    }
    // An id of -1 means no sound. The sign is tested first, because cast to unsigned it would
    // become a huge id.
    bool playing(long long id) const { return id > 0 && audio->isEffectActive(static_cast<unsigned>(id)); }
};

TEST_F(MotoXControlTest, TouchRolesDriveTheRearMotorSoundsAndSmoke) {
    // The -1 torque in the coasting row is never compared, as torque and speed are checked only
    // while the motor is on.
    const struct {
        const char* what;
        bool right, left;
        bool motorOn;
        float torque, speed;
        int state, smoke;
        bool idle, boost;
    } cases[] = {
        {"accelerate", true, false, true, 300.0f, -MotoX::kDriveSpeed, BikeBase::kDriving, 120, false, true},
        {"brake", false, true, true, 1000.0f, 0.0f, BikeBase::kBraking, 50, true, false},
        {"coast", false, false, false, -1.0f, 0.0f, BikeBase::kCoasting, 50, true, false},
        {"both held accelerates", true, true, true, 300.0f, -MotoX::kDriveSpeed, BikeBase::kDriving, 120, false, true},
    };
    // All rows run on one bike in this order, so each also tests the change from the row before:
    // braking must silence the boost loop that accelerating began.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bike->holdRight(c.right);
        bike->holdLeft(c.left);
        frame();
        b2WheelJoint* motor = bike->getMotorJoint();
        ASSERT_NE(motor, nullptr);
        EXPECT_EQ(motor->IsMotorEnabled(), c.motorOn);
        if (c.motorOn) {
            EXPECT_FLOAT_EQ(motor->GetMaxMotorTorque(), c.torque);
            EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), c.speed);
        }
        EXPECT_EQ(bike->getDriveState(), c.state);
        EXPECT_EQ(bike->isPedaling(), c.state == BikeBase::kDriving);
        EXPECT_EQ(bike->isBraking(), c.state == BikeBase::kBraking);
        ASSERT_NE(bike->getSmoke(), nullptr);
        EXPECT_EQ(bike->getSmoke()->getTotalParticles(), c.smoke);
        EXPECT_EQ(playing(bike->getIdleSound()), c.idle);
        EXPECT_EQ(playing(bike->getBoostSound()), c.boost);
    }
    // One loop of each at a time, however long a role is held.
    bike->holdRight(true);
    // Letting go of the left side changes nothing, since the right one already won while both were
    // held.
    bike->holdLeft(false);
    frames(30);
    // The boost loop began once in the first row and again in the fourth, which makes 2. The 30
    // frames since must not add a third.
    EXPECT_EQ(audio->effectPlayCount(MotoX::kBoostSoundFile), 2);
    EXPECT_EQ(audio->activeEffectCount(), 1);
    EXPECT_FLOAT_EQ(audio->effect(static_cast<unsigned>(bike->getBoostSound()))->gain, 0.3f);
    EXPECT_TRUE(audio->effect(static_cast<unsigned>(bike->getBoostSound()))->loop);
}

TEST_F(MotoXControlTest, WithEffectsOffOnlyMotorsAndSmokeChange) {
    // Effects go off before the first frame, so no loop is running yet that would have to be
    // stopped.
    CommonSettings::getInstance()->setSwitch("fx", false);
    bike->holdRight(true);
    frames(10);
    EXPECT_TRUE(bike->getMotorJoint()->IsMotorEnabled());
    EXPECT_EQ(bike->getSmoke()->getTotalParticles(), 120);
    bike->holdRight(false);
    bike->holdLeft(true);
    frames(10);
    EXPECT_FLOAT_EQ(bike->getMotorJoint()->GetMaxMotorTorque(), 1000.0f);
    EXPECT_EQ(audio->effectPlayCount(), 0);
    EXPECT_EQ(bike->getIdleSound(), -1);
    EXPECT_EQ(bike->getBoostSound(), -1);
}

TEST_F(MotoXControlTest, EngineSoundsWaitForInputAndStopOnPause) {
    bike->setHandleUserInput(false);
    frames(5);
    EXPECT_EQ(audio->effectPlayCount(), 0);
    bike->setHandleUserInput(true);
    // With no finger down the bike coasts, so the first frame that takes input starts the idle
    // loop.
    frame();
    EXPECT_TRUE(playing(bike->getIdleSound()));
    // No frame runs between these calls and their checks, so pause and resume must act on sound
    // and smoke at once.
    bike->pause();
    EXPECT_EQ(audio->activeEffectCount(), 0);
    EXPECT_TRUE(bike->getSmoke()->isPaused());
    bike->resume();
    EXPECT_TRUE(playing(bike->getIdleSound()));
    EXPECT_FALSE(bike->getSmoke()->isPaused());
}

TEST_F(MotoXControlTest, SmokeLeavesTheTailpipe) {
    ASSERT_NE(bike->getTailpipe(), nullptr);
    EXPECT_EQ(bike->getSmoke()->getParent(), bike.get());
    EXPECT_EQ(bike->getSmoke()->getLocalZOrder(), 10);
    // An angle of 180 degrees points along -x, behind a bike that rides towards +x.
    EXPECT_FLOAT_EQ(bike->getSmoke()->getConfig().angle, 180.0f);
    frames(20);
    // Drawing puts the smoke and every picture onto their bodies.
    const b2Vec2 pipe = bike->getTailpipe()->GetPosition();
    // No step runs between reading the pipe and drawing, so both positions belong to the same
    // moment. One metre is 32 points.
    bike->visit(*eng::Director::getInstance()->getRenderer(), eng::AffineTransform());
    EXPECT_NEAR(bike->getSmoke()->getPosition().x, pipe.x * 32.0f, 1e-3f);
    EXPECT_NEAR(bike->getSmoke()->getPosition().y, pipe.y * 32.0f, 1e-3f);
}

// The first row puts a shorter name in place of a longer one twice, so the search has to go on
// from the end of the new text. An empty search text would match everywhere without end, so it
// must leave the text as it is.
TEST(MotoXReplaceAll, ReplacesEveryOccurrenceOnce) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    } cases[] = {
        {"a/Motocross_Orange/b Motocross_Orange", "Motocross_Orange", "Motocross_Neon",
         "a/Motocross_Neon/b Motocross_Neon"},
        {"xx", "x", "xx", "xxxx"},  // searching goes on after the inserted text
        {"abc", "", "z", "abc"},
        {"abc", "d", "z", "abc"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        MotoX::replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.result);
    }
}

class MotoXColourTest : public RideFixture {};

TEST_F(MotoXColourTest, EachColourLoadsItsOwnFolder) {
    for (const char* colour : {"Motocross_Yellow", "Motocross_Green_", "Motocross_Purple",
                               "Motocross_Neon", "Motocross_Orange"}) {
        SCOPED_TRACE(colour);
        // Each colour starts from a newly set up fixture. Orange comes last because the other
        // colours check that its picture is not in the texture cache.
        TearDown();
        SetUp();
        const std::string body = std::string("images/obj/Motocycles/") + colour + "/body.png";
        // GTEST_SKIP returns from the whole test, so the first colour without pictures ends the
        // loop.
        if (eng::FileUtils::getInstance()->fullPathForFilename(body).empty()) GTEST_SKIP() << "no art";
        makeBike(colour);
        EXPECT_EQ(bike->getColourName(), colour);
        EXPECT_EQ(bike->getImageInfoCount(), 15);
        const std::string full = eng::FileUtils::getInstance()->fullPathForFilename(body);
        EXPECT_NE(eng::TextureCache::getInstance()->getTextureForKey(full), nullptr);
        // A bike of another colour must swap the folder name before it loads anything, or the
        // orange picture would turn up in the cache as well.
        if (std::string(colour) != MotoX::kOrange) {
            const std::string orange = eng::FileUtils::getInstance()->fullPathForFilename(
                "images/obj/Motocycles/Motocross_Orange/body.png");
            EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey(orange), nullptr);
        }
    }
}

TEST_F(MotoXColourTest, MissingPicturesLeaveARideableBike) {
    // The search path has to be emptied before makeBike, because the pictures are looked up while
    // the bike is built.
    eng::FileUtils::getInstance()->setSearchPaths({"/nonexistent"});
    makeBike();
    ASSERT_NE(bike.get(), nullptr);
    EXPECT_EQ(bike->getImageInfoCount(), 0);
    addGround(-20.0f, 100.0f, -0.2f);
    bike->holdRight(true);
    // Two seconds of throttle must bring the bike above 3 m/s, which shows that bodies, joints and
    // motor do not depend on the pictures.
    frames(120);
    EXPECT_GT(bike->getLeanBody()->GetLinearVelocity().x, 3.0f);
}

}  // namespace
