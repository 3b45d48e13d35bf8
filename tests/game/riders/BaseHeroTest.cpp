#include <gtest/gtest.h>

#include <cstdint>

#include <box2d/box2d.h>

#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "RideFixture.h"

// The player's controls as a phone delivers them: touches on the two halves
// of a 960-point-wide screen and accelerometer samples, through the engine's
// dispatcher to a bike in the running scene.
namespace {

class BaseHeroTest : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        makeBike();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(bike.get());
        eng::Director::getInstance()->runWithScene(scene);
        eng::Director::getInstance()->mainLoop();
        eng::Device::setAccelerometerEnabled(true);
    }
    eng::EventDispatcher* input() const { return eng::Director::getInstance()->getEventDispatcher(); }
    void down(intptr_t id, float x) {
        const float y = 200.0f;
        input()->handleTouchesBegin(1, &id, &x, &y);
    }
    void move(intptr_t id, float x) {
        const float y = 200.0f;
        input()->handleTouchesMove(1, &id, &x, &y);
    }
    void up(intptr_t id, float x) {
        const float y = 200.0f;
        input()->handleTouchesEnd(1, &id, &x, &y);
    }
    void tiltSample(double x, double timestamp = 1.0) {
        eng::Acceleration a;
        a.x = x;
        a.timestamp = timestamp;
        input()->dispatchAcceleration(a);
    }
};

TEST_F(BaseHeroTest, EachHalfOfTheScreenTakesOneFinger) {
    down(1, 100.0f);
    EXPECT_TRUE(bike->isLeftTouchHeld());
    EXPECT_FALSE(bike->isRightTouchHeld());
    down(2, 800.0f);
    EXPECT_TRUE(bike->isRightTouchHeld());
    down(3, 480.0f);  // exactly in the middle: neither
    down(4, 50.0f);   // a second finger on a held half is ignored
    up(4, 50.0f);
    EXPECT_TRUE(bike->isLeftTouchHeld());
    up(3, 480.0f);
    // A finger keeps its role while it moves, across the middle too.
    move(1, 700.0f);
    EXPECT_TRUE(bike->isLeftTouchHeld());
    up(1, 700.0f);
    EXPECT_FALSE(bike->isLeftTouchHeld());
    EXPECT_TRUE(bike->isRightTouchHeld());
    // The held role drives the bike on the next frame.
    eng::Director::getInstance()->mainLoop();
    EXPECT_EQ(bike->getDriveState(), BikeBase::kDriving);
    up(2, 800.0f);
    EXPECT_FALSE(bike->isRightTouchHeld());
}

TEST_F(BaseHeroTest, WithoutUserInputTouchesAreNotTakenButStillReleased) {
    down(1, 100.0f);
    bike->setHandleUserInput(false);
    down(2, 800.0f);
    EXPECT_FALSE(bike->isRightTouchHeld());
    up(1, 100.0f);
    EXPECT_FALSE(bike->isLeftTouchHeld());
    tiltSample(0.5);
    EXPECT_FLOAT_EQ(bike->getAccelerationAverageX(), 0.0f);
}

TEST_F(BaseHeroTest, TiltIsTheMeanOfTheLastTenSamplesClamped) {
    // Missing samples count as nothing.
    for (int i = 0; i < 3; ++i) tiltSample(1.0);
    EXPECT_NEAR(bike->getAccelerationAverageX(), 3 * 9.81f / 10, 1e-4f);
    for (int i = 0; i < 10; ++i) tiltSample(0.5);
    EXPECT_NEAR(bike->getAccelerationAverageX(), 4.905f, 1e-4f);
    for (int i = 0; i < 10; ++i) tiltSample(2.0);
    EXPECT_FLOAT_EQ(bike->getAccelerationAverageX(), 10.0f);
    for (int i = 0; i < 10; ++i) tiltSample(-3.0);
    EXPECT_FLOAT_EQ(bike->getAccelerationAverageX(), -10.0f);
    // A sample without a timestamp is no sample.
    for (int i = 0; i < 10; ++i) tiltSample(0.0, 0.0);
    EXPECT_FLOAT_EQ(bike->getAccelerationAverageX(), -10.0f);
    bike->resetAccelerationValues();
    tiltSample(0.1);
    EXPECT_NEAR(bike->getAccelerationAverageX(), 0.0981f, 1e-5f);
}

TEST_F(BaseHeroTest, TravelledDistanceCountsTenthsRightOfTheStart) {
    b2Body* main = bike->getBody();
    ASSERT_NE(main, nullptr);
    const b2Vec2 start = bike->getStartPosition();
    EXPECT_FLOAT_EQ(start.x, 0.908f);  // the torso, where the scene puts it
    EXPECT_EQ(bike->getTraveledDistance(), 0);
    main->SetTransform(b2Vec2(13.5f, start.y), 0.0f);
    // Whole units of x first (13), then less the start (12.09 -> 12).
    EXPECT_EQ(bike->getTraveledDistance(), 120);
    main->SetTransform(b2Vec2(-4.0f, start.y), 0.0f);
    EXPECT_EQ(bike->getTraveledDistance(), 0);
    EXPECT_FLOAT_EQ(bike->getFollowBodyPosition().x, -4.0f * 32.0f);
    main->SetLinearVelocity(b2Vec2(2.0f, -1.0f));
    EXPECT_FLOAT_EQ(bike->getVelocity().x, 64.0f);
    EXPECT_FLOAT_EQ(bike->getVelocity().y, -32.0f);
    EXPECT_FALSE(bike->isOffscreenReleasable());
}

}  // namespace
