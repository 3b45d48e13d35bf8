#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "LayerTestSupport.h"
#include "WorldFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

class WorldAllocationTest : public WorldFixture {};

// Step, contacts to every object, after-step pass, zoom, camera and ground
// strip, with the hero rolling along the ground and objects resting on it.
TEST_F(WorldAllocationTest, ASteadyWorldFrameAllocatesNothing) {
    writePicture("images/terrain/band.png", 64, 64);
    writeAsset("templates/s0.json", sectionScene(200.0f));
    writeAsset("templates/s1.json", sectionScene(100.0f));
    eng::RefPtr<TestLayer> layer(
        TestLayer::create("images/terrain/band.png", {"templates/s0.json", "templates/s1.json"}));
    ASSERT_NE(layer.get(), nullptr);
    StubHero* hero = StubHero::create(layer->getWorld(), b2Vec2(5.0f, 0.6f), true);
    layer->addHero(hero);
    for (int i = 0; i < 8; ++i) {
        layer->addChild(RecordingObject::create(layer->addBox(10.0f + 3.0f * i, 0.6f)));
    }
    hero->getBody()->SetLinearVelocity(b2Vec2(8.0f, 0.0f));
    for (int i = 0; i < 60; ++i) layer->update(1.0f / 60.0f);

    testsupport::AllocationCounter allocations;
    for (int i = 0; i < 120; ++i) {
        hero->getBody()->SetLinearVelocity(b2Vec2(8.0f, hero->getBody()->GetLinearVelocity().y));
        layer->update(1.0f / 60.0f);
    }
    EXPECT_EQ(allocations.count(), 0);
    // The hero really went along (and stayed before the next section's half-way).
    EXPECT_GT(hero->getBody()->GetPosition().x, 15.0f);
    EXPECT_LT(hero->getBody()->GetPosition().x, 100.0f);
    layer.reset();
    eng::AutoreleasePool::getInstance().clear();
}

}  // namespace
