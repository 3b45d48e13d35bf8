#include <gtest/gtest.h>


#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "RideFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

class MotoXAllocationTest : public RideFixture {};

// Riding flat out on dirt: motor, smoke, dirt thrown and recycled, contacts
// coming and going along the ground chain, the pictures drawn on their bodies.
TEST_F(MotoXAllocationTest, ASteadyRideFrameAllocatesNothing) {
    addGround(-20.0f, 3000.0f, -0.2f, 0.8f);
    eng::RefPtr<eng::Node> layer(eng::Node::create());
    layer->addChild(makeBike());
    eng::Renderer& renderer = *eng::Director::getInstance()->getRenderer();
    auto rideFrame = [&] {
        frame();
        layer->visit(renderer, eng::AffineTransform());
        renderer.beginFrame();
    };
    // Speed up, skid to fill the dirt pool, then ride on flat out.
    bike->holdRight(true);
    for (int i = 0; i < 120; ++i) rideFrame();
    bike->holdRight(false);
    bike->holdLeft(true);
    for (int i = 0; i < 80; ++i) rideFrame();
    bike->holdLeft(false);
    bike->holdRight(true);
    for (int i = 0; i < 60; ++i) rideFrame();
    ASSERT_EQ(static_cast<int>(bike->getParticlePool().size()), BikeBase::kParticlePoolSize);

    testsupport::AllocationCounter allocations;
    for (int i = 0; i < 120; ++i) rideFrame();
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_TRUE(bike->isAlive());
}

}  // namespace
