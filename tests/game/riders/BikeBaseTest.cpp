#include <gtest/gtest.h>

#include <cmath>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/riders/BikeBase.h"
#include "game/riders/SimpleParticle.h"
#include "game/world/BodyTag.h"
#include "RideFixture.h"

// Lean torque and dirt particles on a bare bike whose parts a test supplies.
namespace {

class ProbeBike : public BikeBase {
public:
    static ProbeBike* create() {
        auto* bike = new ProbeBike();
        bike->init();
        bike->autorelease();
        return bike;
    }
    void setLeanBody(b2Body* b) { leanBody = b; }
    void setRearWheel(b2Body* b) { rearWheel = b; }
    void setReady(bool r) { ready = r; }

private:
    ProbeBike() : BikeBase("probe.json") {}
};

class BikeBaseTest : public RideFixture {
protected:
    b2Body* freeDisc(float x, float y, float radius, float density) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        def.allowSleep = false;
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b->CreateFixture(&circle, density);
        return b;
    }
};

// Torque (N m) the bike put on a free disc in one step, from its spin-up.
TEST_F(BikeBaseTest, LeanTorqueFollowsTiltAndIsCapped) {
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    const struct {
        bool ready;
        float tilt;
        float spin;      // rad/s before the step
        float expected;  // N m, counter-clockwise positive; NAN: x*5*I/w
    } cases[] = {
        {false, 1.5f, 0.0f, 0.0f},    // not ready yet
        {true, 1.0f, 0.0f, 0.0f},     // the dead zone includes its edges
        {true, -1.0f, 0.0f, 0.0f},
        {true, 1.5f, 0.0f, -1800.0f}, // at rest the cap applies, clockwise
        {true, -1.5f, 0.0f, 1800.0f},
        {true, 8.0f, 2.0f, NAN},      // spinning: falls as 1/w
        {true, -10.0f, -0.5f, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilt);
        b2Body* disc = freeDisc(0.0f, 0.0f, 0.5f, 10.0f);
        const float inertia = disc->GetInertia();
        eng::RefPtr<ProbeBike> bike(ProbeBike::create());
        bike->setLeanBody(disc);
        bike->setReady(c.ready);
        disc->SetAngularVelocity(c.spin);
        bike->tilt(c.tilt);
        const float h = 1.0f / 60.0f;
        world.Step(h, 8, 3);
        const float torque = (disc->GetAngularVelocity() - c.spin) * inertia / h;
        float expected = c.expected;
        if (std::isnan(expected)) {
            expected = std::fabs(c.tilt * 5.0f * inertia / c.spin) * (c.tilt < 0 ? 1.0f : -1.0f);
            ASSERT_LT(std::fabs(expected), BikeBase::kMaxLeanTorque);
        }
        EXPECT_NEAR(torque, expected, std::fabs(expected) * 1e-3f + 1e-2f);
        world.DestroyBody(disc);
    }
}

TEST_F(BikeBaseTest, TheFiftyFirstParticleReusesTheFirst) {
    addBox(0.0f, -1.0f, 100.0f, 1.0f);  // ground top at y = 0
    eng::RefPtr<eng::Node> layer(eng::Node::create());
    eng::RefPtr<ProbeBike> bike(ProbeBike::create());
    layer->addChild(bike.get(), 5);
    bike->setRearWheel(freeDisc(0.0f, 10.0f, 0.5f, 1.0f));

    const b2Vec2 still(0.0f, 0.0f);
    for (int i = 0; i < BikeBase::kParticlePoolSize; ++i)
        bike->spawnParticle(b2Vec2(float(i), 0.0f), still, still, 10.0f, 2);
    const auto& pool = bike->getParticlePool();
    ASSERT_EQ(static_cast<int>(pool.size()), BikeBase::kParticlePoolSize);
    SimpleParticle* first = pool.front().get();
    // Each one sits just above the ground under its spawn point, in the
    // bike's parent above the bike, fully opaque for a strong skid.
    EXPECT_NEAR(first->getBody()->GetPosition().y, 0.1f, 1e-3f);
    EXPECT_EQ(first->getParent(), layer.get());
    EXPECT_EQ(first->getLocalZOrder(), 15);
    EXPECT_FLOAT_EQ(first->getAlpha(), 1.0f);

    bike->spawnParticle(b2Vec2(70.0f, 0.0f), still, still, 1.0f, 2);
    EXPECT_EQ(static_cast<int>(pool.size()), BikeBase::kParticlePoolSize);
    EXPECT_EQ(pool.front().get(), first);
    EXPECT_NEAR(first->getBody()->GetPosition().x, 70.0f, 1e-4f);
    EXPECT_FLOAT_EQ(first->getAlpha(), 0.3f);  // strength 1 x 0.3
    EXPECT_EQ(bike->getActiveParticleCount(), BikeBase::kParticlePoolSize);
    // The next one takes the second.
    bike->spawnParticle(b2Vec2(71.0f, 0.0f), still, still, 1.0f, 2);
    EXPECT_NEAR(pool[1]->getBody()->GetPosition().x, 71.0f, 1e-4f);

    // Every frame each thrown particle fades a little.
    bike->update(1.0f / 60.0f);
    EXPECT_NEAR(first->getAlpha(), 0.295f, 1e-5f);
}

TEST_F(BikeBaseTest, ClodsLandOnTheGroundNotOnSensorsOrProps) {
    addBox(0.0f, -1.0f, 100.0f, 1.0f);  // ground top at y = 0
    auto staticBody = [&](float x, float y, bool sensor, int kind) {
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = sensor;
        b->CreateFixture(&fixture);
        if (kind >= 0) BodyTag::attach(b, 1, 0, kind);
        return b;
    };
    staticBody(5.0f, 3.0f, true, -1);                         // a coin
    staticBody(10.0f, 20.0f, true, BodyTag::kSectionSensor);  // a section's entry, 50 m tall
    staticBody(15.0f, 2.0f, false, -1);                       // a fixed prop
    eng::RefPtr<eng::Node> layer(eng::Node::create());
    eng::RefPtr<ProbeBike> bike(ProbeBike::create());
    layer->addChild(bike.get());
    bike->setRearWheel(freeDisc(0.0f, 40.0f, 0.5f, 1.0f));

    const b2Vec2 still(0.0f, 0.0f);
    for (float x : {5.0f, 10.0f, 15.0f}) {
        SCOPED_TRACE(x);
        bike->spawnParticle(b2Vec2(x, 0.0f), still, still, 1.0f, 2);
        SimpleParticle* clod = bike->getParticlePool().back().get();
        EXPECT_NEAR(clod->getBody()->GetPosition().y, 0.1f, 1e-3f) << "a clod in mid-air";
    }
}

TEST_F(BikeBaseTest, ParticleSpriteFollowsItsBody) {
    b2Body* b = freeDisc(2.0f, 3.0f, 0.1f, 1.0f);
    b->SetTransform(b2Vec2(2.0f, 3.0f), 0.5f);
    eng::RefPtr<SimpleParticle> p(SimpleParticle::create("images/obj/particle_rock2.png", b));
    ASSERT_TRUE(p);
    p->setAlpha(-0.2f);
    p->update(0.0f);
    EXPECT_FLOAT_EQ(p->getPosition().x, 64.0f);
    EXPECT_FLOAT_EQ(p->getPosition().y, 96.0f);
    EXPECT_NEAR(p->getRotation(), -0.5f * 57.29578f, 1e-3f);
    EXPECT_EQ(p->getOpacity(), 0);
    p->setAlpha(0.5f);
    p->update(0.0f);
    EXPECT_EQ(p->getOpacity(), 127);
    p->setSpritePosition(eng::Vec2(32.0f, 16.0f));
    EXPECT_FLOAT_EQ(b->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b->GetPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(b->GetAngle(), 0.5f);
}

}  // namespace
