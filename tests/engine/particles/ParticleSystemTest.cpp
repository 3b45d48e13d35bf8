/*
 * Checks the simulation behind particle systems: emission, ageing, motion in gravity and radius
 * mode, self-removal, and handling of bad values. A test builds a config, usually with steady,
 * adds the system to the scene and advances it with frames; at 60 steps a second, frame counts
 * turn directly into the expected numbers. Results are read from particle counts or from the
 * particles themselves, not from drawing. The seed is set before each test so that runs repeat.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ParticleTestSupport.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/random/Random.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using namespace particletest;
using coretest::CoreTest;
using coretest::LogCatcher;

namespace {

// Counts how often it leaves the scene.
class CountingSystem : public ParticleSystemQuad {
public:
    static CountingSystem* create(const ParticleConfig& config) {
        auto* s = new CountingSystem();
        return finishCreate(s, s->initWithConfig(config));
    }
    void onExit() override {
        // Only the count is added; the base class still has to do its own work on leaving. A
        // second removal would show up as an extra exit.
        ++exits;
        ParticleSystemQuad::onExit();
    }
    int exits = 0;
};

// A rate of 0 asks the system to work out its own rate. Fields not named here keep their defaults,
// and tests set what they need on top.
ParticleConfig steady(float rate, float life, int total) {
    ParticleConfig c;
    c.emissionRate = rate;
    c.life = life;
    c.totalParticles = total;
    return c;
}

class ParticleSystemTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Random::seed(7);
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateEachFrameUpToTheTotal) {
    ParticleSystemQuad* s = ParticleSystemQuad::create(steady(120.f, 10.f, 50));
    scene->addChild(s);
    frames(10);  // 120/s at 60 frames a second: two a frame
    // The tolerance of one allows for rounding in the time that builds up between births.
    EXPECT_NEAR(s->getParticleCount(), 20, 1);
    // Without a cap these 40 frames would give 80 particles.
    frames(30);
    EXPECT_EQ(s->getParticleCount(), 50);  // capped at the total
    EXPECT_TRUE(s->isFull());
    EXPECT_TRUE(s->isActive());

    // Without an explicit rate it is total / life.
    ParticleSystemQuad* derived = ParticleSystemQuad::create(steady(0.f, 2.f, 60));
    EXPECT_FLOAT_EQ(derived->getEmissionRate(), 30.f);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLife) {
    ParticleSystemQuad* s = ParticleSystemQuad::create(steady(60.f, 0.5f, 100));
    scene->addChild(s);
    frames(120);
    // One born a frame, each living 30 frames.
    EXPECT_NEAR(s->getParticleCount(), 30, 1);
    // Stopping ends the births only. The particles already out live on for up to 30 frames, so 31
    // frames are needed to see none left.
    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    frames(31);
    EXPECT_EQ(s->getParticleCount(), 0);
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    frames(5);
    EXPECT_NEAR(s->getParticleCount(), 5, 1);
}

TEST_F(ParticleSystemTest, FinishedSystemRemovesItselfExactlyOnce) {
    ParticleConfig c = steady(60.f, 0.25f, 100);
    // Half a second of births is 30 frames, and each particle lives 15 more, so the last one is
    // gone after about 45.
    c.duration = 0.5f;
    CountingSystem* a = CountingSystem::create(c);
    CountingSystem* b = CountingSystem::create(c);
    RefPtr<CountingSystem> keepA(a);  // to look at it after it is gone
    a->setAutoRemoveOnFinish(true);
    b->setAutoRemoveOnFinish(true);
    Node* holder = Node::create();
    scene->addChild(holder);
    holder->addChild(a);
    holder->addChild(b);  // both finish in the same frame

    // Emission ends around this frame. Five frames later the system is inactive but not empty, and
    // after twenty more it is empty and may leave.
    frames(30);
    EXPECT_EQ(a->getParent(), holder);  // still emitting
    frames(5);
    EXPECT_FALSE(a->isActive());
    EXPECT_GT(a->getParticleCount(), 0);
    EXPECT_EQ(a->getParent(), holder);  // live particles still play out
    frames(20);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(a->exits, 1);
    // More frames after the removal must not trigger it a second time.
    frames(10);
    EXPECT_EQ(a->exits, 1);

    // Started again and put back it plays and leaves once more.
    a->resetSystem();
    holder->addChild(a);
    // A full run takes about 45 frames again, so 60 cover it with room to spare.
    frames(60);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->exits, 2);
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedSystemStays) {
    ParticleConfig c = steady(60.f, 0.1f, 10);
    c.duration = 0.1f;
    ParticleSystemQuad* s = ParticleSystemQuad::create(c);
    scene->addChild(s);
    // Births and the last particle's life together take 0.2 seconds, or 12 frames, so the system
    // is long finished here and has had time to leave if it wrongly would.
    frames(30);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 0);
    EXPECT_EQ(s->getParent(), scene);
}

TEST_F(ParticleSystemTest, TotalParticlesGrowsStorageAndCutsLiveParticles) {
    ParticleSystemQuad* s = ParticleSystemQuad::create(steady(600.f, 10.f, 70));
    scene->addChild(s);
    // Ten births a frame fill 70 places in seven frames. The growth to 120 later needs only five
    // more.
    frames(20);
    EXPECT_EQ(s->getParticleCount(), 70);
    s->setTotalParticles(120);
    frames(20);
    EXPECT_EQ(s->getParticleCount(), 120);
    s->setTotalParticles(30);
    // Checked before another frame runs: the surplus particles are cut at once, not left to die.
    EXPECT_EQ(s->getParticleCount(), 30);
    frames(2);
    EXPECT_EQ(s->getParticleCount(), 30);
    // Too large a total is clamped to the maximum and 0 is raised to 1, so the system always has
    // room for a particle.
    s->setTotalParticles(1 << 30);
    EXPECT_EQ(s->getTotalParticles(), ParticleConfig::kMaxTotalParticles);
    s->setTotalParticles(0);
    EXPECT_EQ(s->getTotalParticles(), 1);
}

TEST_F(ParticleSystemTest, ZeroLifeNeitherHangsNorLeavesParticles) {
    ParticleSystemQuad* s = ParticleSystemQuad::create(steady(0.f, 0.f, 5000));
    // With no rate given it is total divided by life, which here would be 5000 divided by 0. The
    // result has to stay finite, or the number of births in a frame would have no limit.
    EXPECT_TRUE(std::isfinite(s->getEmissionRate()));
    scene->addChild(s);
    frames(3);
    EXPECT_EQ(s->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityModeMovesAlongAngleAndGravity) {
    ParticleConfig c = steady(60.f, 10.f, 1);
    c.angle = 0.f;  // to the right
    c.speed = 60.f;
    c.gravity = Vec2(0.f, -60.f);
    ParticleSystemQuad* s = ParticleSystemQuad::create(c);
    scene->addChild(s);
    frames(60);  // born and stepped in the first frame: one second of steps
    ASSERT_EQ(s->getParticleCount(), 1);
    const auto& p = s->getParticles()[0];
    // One particle at 60 points a second for one second of steps. The sideways motion has no pull
    // on it, so it is exact apart from rounding.
    EXPECT_NEAR(p.pos.x, 60.f, 0.01f);
    // Pulled down about g t^2 / 2 (30; a step-wise sum gives 30.5).
    EXPECT_NEAR(p.pos.y, -30.5f, 0.05f);
}

TEST_F(ParticleSystemTest, RadialAndTangentialPullsAddToGravityOnlyWhenSet) {
    // One second of a particle leaving the source to the right at 60/s.
    struct Case {
        const char* name;
        float radial, tangential;
        Vec2 gravity;
        // Step-wise sums: v t + a (t^2 + t dt) / 2, one step less for a
        // radial pull (the first step, at the source, has no radius).
        Vec2 expected;
    } cases[] = {
        {"gravity alone", 0.f, 0.f, Vec2(0.f, -60.f), Vec2(60.f, -30.5f)},
        {"no pull at all", 0.f, 0.f, Vec2(), Vec2(60.f, 0.f)},
        {"pushed out along the radius", 60.f, 0.f, Vec2(), Vec2(89.5f, 0.f)},
        {"pulled in along the radius", -30.f, 0.f, Vec2(), Vec2(45.25f, 0.f)},
    };
    // The radial rows worked out: the pull acts in 59 of 60 steps, and its share of the way is a *
    // (59 * 60 / 2) / 3600. For 60 this is 29.5, added to the 60 of plain motion; for -30 it is
    // -14.75, which leaves 45.25.
    for (const Case& k : cases) {
        ParticleConfig c = steady(60.f, 10.f, 1);
        c.angle = 0.f;
        c.speed = 60.f;
        c.radialAccel = k.radial;
        c.tangentialAccel = k.tangential;
        c.gravity = k.gravity;
        ParticleSystemQuad* s = ParticleSystemQuad::create(c);
        scene->addChild(s);
        frames(60);
        ASSERT_EQ(s->getParticleCount(), 1) << k.name;
        const auto& p = s->getParticles()[0];
        EXPECT_NEAR(p.pos.x, k.expected.x, 0.05f) << k.name;
        EXPECT_NEAR(p.pos.y, k.expected.y, 0.05f) << k.name;
        s->removeFromParent();
    }

    // A tangential pull turns it to the left of its way (counter-clockwise)
    // and keeps it as far out as it would have gone, less a little.
    ParticleConfig c = steady(60.f, 10.f, 1);
    c.angle = 0.f;
    c.speed = 60.f;
    c.tangentialAccel = 30.f;
    c.rotationIsDir = true;
    c.endSpin = 720.f;  // ignored: the picture points where it goes
    ParticleSystemQuad* s = ParticleSystemQuad::create(c);
    scene->addChild(s);
    frames(60);
    const auto& p = s->getParticles()[0];
    EXPECT_GT(p.pos.y, 5.f);
    EXPECT_GT(p.pos.x, 40.f);
    EXPECT_NEAR(p.pos.length(), 60.f, 8.f);
    // atan2 gives a counter-clockwise angle in radians, while rotation is in clockwise degrees,
    // hence the minus sign and the factor.
    EXPECT_NEAR(p.rotation, -std::atan2(p.dir.y, p.dir.x) * 180.f / 3.14159265f, 0.01f);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesTheSourceAndChangesRadius) {
    ParticleConfig c = steady(60.f, 1.f, 1);
    c.emitterMode = ParticleConfig::EmitterMode::Radius;
    c.angle = 0.f;
    c.startRadius = 100.f;
    c.endRadius = 0.f;
    c.rotatePerSecond = 90.f;
    ParticleSystemQuad* s = ParticleSystemQuad::create(c);
    scene->addChild(s);
    frames(30);  // half the life
    ASSERT_EQ(s->getParticleCount(), 1);
    const auto& p = s->getParticles()[0];
    // Halfway through its life the radius has gone from 100 to 50, and at 90 degrees a second the
    // particle has turned by 45.
    EXPECT_NEAR(p.pos.length(), 50.f, 0.05f);
    EXPECT_NEAR(std::atan2(p.pos.y, p.pos.x) * 57.29578f, 45.f, 0.05f);

    // Equal end radius keeps the circle.
    c.endRadius = ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS;
    // A second system, because the config is taken at creation. With the special end radius the
    // distance must still be 100 at half life, where it was 50 before.
    ParticleSystemQuad* round = ParticleSystemQuad::create(c);
    scene->addChild(round);
    frames(30);
    EXPECT_NEAR(round->getParticles()[0].pos.length(), 100.f, 0.01f);
}

TEST_F(ParticleSystemTest, SizeColourAndSpinMoveFromStartToEnd) {
    ParticleConfig c = steady(60.f, 1.f, 1);
    c.startSize = 10.f;
    c.endSize = 30.f;
    c.startSpin = 0.f;
    c.endSpin = 180.f;
    c.startColor = Color4F(1.f, 0.f, 0.f, 1.f);
    c.endColor = Color4F(0.f, 0.f, 1.f, 0.f);
    ParticleSystemQuad* s = ParticleSystemQuad::create(c);
    scene->addChild(s);
    // Half of the one second life, so each value should be midway: size 20 between 10 and 30,
    // rotation 90 between 0 and 180, and colour parts 0.5.
    frames(30);
    const auto& p = s->getParticles()[0];
    EXPECT_NEAR(p.size, 20.f, 0.05f);
    EXPECT_NEAR(p.rotation, 90.f, 0.1f);
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    ParticleConfig c = steady(60.f, 5.f, 20);
    c.angleVar = 180.f;
    c.speed = 50.f;
    c.speedVar = 20.f;
    auto run = [&] {
        // Seeding inside the lambda gives both runs the same random draws. Seeding once outside
        // would let the second run continue the sequence.
        Random::seed(99);
        ParticleSystemQuad* s = ParticleSystemQuad::create(c);
        scene->addChild(s);
        frames(10);
        // Ten frames at one birth each make index 3 valid. The position is copied out before the
        // system leaves the scene.
        Vec2 p = s->getParticles()[3].pos;
        s->removeFromParent();
        return p;
    };
    Vec2 first = run();
    // Exact equality is meant: the same draws and the same steps must give the same bits.
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, SettersRefuseNonFiniteValues) {
    ParticleSystemQuad* s = ParticleSystemQuad::createWithTotalParticles(10);
    LogCatcher logs;
    // A refused value leaves the old one in place, so speed stays 0 and life stays 1, and each of
    // the three calls is expected to log.
    s->setSpeed(NAN);
    s->setLife(INFINITY);
    s->setEmissionRate(-5.f);
    EXPECT_EQ(s->getSpeed(), 0.f);
    EXPECT_EQ(s->getLife(), 1.f);
    EXPECT_TRUE(std::isfinite(s->getEmissionRate()));
    EXPECT_GE(logs.lines.size(), 3u);
}

TEST_F(ParticleSystemTest, BadPlistStillGivesAUsableSystem) {
    TempAssets assets;
    assets.write("bad.plist", "<plist><dict><key>x");
    LogCatcher logs;
    ParticleSystemQuad* s = ParticleSystemQuad::create("bad.plist");
    ASSERT_NE(s, nullptr);
    std::size_t logged = logs.lines.size();
    // The count of log lines must not grow, so the result of the first attempt has to be
    // remembered for that name.
    ParticleSystemQuad::create("bad.plist");  // a bad file is reported once
    EXPECT_EQ(logs.lines.size(), logged);
    ParticleSystemQuad* missing = ParticleSystemQuad::create("missing.plist");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(logs.contains("bad.plist"));
    EXPECT_TRUE(logs.contains("missing.plist"));
    scene->addChild(s);
    scene->addChild(missing);
    frames(3);
    // Having a pointer is not enough: the system made from the broken file has to emit with
    // default values.
    EXPECT_GT(s->getParticleCount(), 0);
}

}  // namespace
