#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "RideFixture.h"

// Counts every allocation of this test program while the flag is up.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// GCC takes the malloc/free pairing of replacement operators for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 120; ++i) rideFrame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_TRUE(bike->isAlive());
}

}  // namespace
