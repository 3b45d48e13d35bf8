#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "game/riders/MotoX.h"

namespace eng {
class NullAudioBackend;
}

// A MotoX whose touch roles a test can hold without a screen.
class TestMotoX : public MotoX {
public:
    static TestMotoX* create(b2World* world, const std::string& colour = kOrange);
    void holdRight(bool held);
    void holdLeft(bool held);
    void setReady(bool r) { ready = r; }

protected:
    explicit TestMotoX(const std::string& colour) : MotoX(kSceneFile, colour) {}
};

// Forwards the world's contacts to one game object, as the world layer does.
class ContactForwarder : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override;
    void EndContact(b2Contact* c) override;
    void PreSolve(b2Contact* c, const b2Manifold* m) override;
    void PostSolve(b2Contact* c, const b2ContactImpulse* i) override;
    GameObject* target = nullptr;
};

// Headless rides in a world of the test's own: a 960 x 540 view, silent
// audio (recorded), fresh notifications and settings, the shipped pictures.
class RideFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A ground chain from x0 to x1 (m) at height y, built right to left as
    // one-sided chains need, tagged like the race world's ground.
    b2Body* addGround(float x0, float x1, float y, float friction = 0.8f);
    // Flat from x0 to x1 (m), then rising at `degrees` to x2.
    b2Body* addSlope(float x0, float x1, float x2, float y, float degrees, float friction = 0.8f);
    b2Body* addBox(float cx, float cy, float halfWidth, float halfHeight, float friction = 0.8f);
    TestMotoX* makeBike(const std::string& colour = MotoX::kOrange);

    // One race frame: the bike's update (motors from its held roles), the
    // world step, the after-step pass.
    void frame();
    void frames(int n);

    // Counts "hero failed mission" posts.
    int failures = 0;
    b2World world{b2Vec2(0.0f, -10.0f)};
    ContactForwarder forwarder;
    eng::RefPtr<TestMotoX> bike;
    eng::NullAudioBackend* audio = nullptr;
    std::vector<std::string> logs;
};
