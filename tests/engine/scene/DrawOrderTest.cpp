/*
 * Checks the order in which quads reach the render backend. Each test builds a small tree under
 * the scene, runs one frame and reads the order back from the red channel of the recorded
 * vertices. The fixture lends its own backend to the director, so it installs it before a frame
 * runs and withdraws it before the fixture goes away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/LayerColor.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// Each quad gets its own red value so the draw order can be read back.
class DrawOrderTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        director->setRenderBackend(&backend);
    }
    void TearDown() override {
        director->setRenderBackend(nullptr);
        CoreTest::TearDown();
    }
    static LayerColor* quad(uint8_t id) { return LayerColor::create(Color4B(id, 0, 0, 255), 4, 4); }
    std::vector<int> drawn() {
        frames(1);
        std::vector<int> ids;
        auto v = backend.allVertices();
        // A quad is four vertices of one colour, so every fourth vertex gives one id per quad.
        for (size_t i = 0; i < v.size(); i += 4) ids.push_back(v[i].color.r);
        return ids;
    }
    coretest::RecordingBackend backend;
};

TEST_F(DrawOrderTest, NegativeZBeforeParentThenTheRestByZAndArrival) {
    LayerColor* parent = quad(10);
    scene->addChild(parent);
    parent->addChild(quad(1), 2);
    parent->addChild(quad(2), -1);
    parent->addChild(quad(3), 0);
    parent->addChild(quad(4), -1);
    parent->addChild(quad(5), 2);
    // The two children at z -1 go before the parent (10), then z 0, then the two at z 2 in the
    // order they were added.
    EXPECT_EQ(drawn(), (std::vector<int>{2, 4, 10, 3, 1, 5}));
}

TEST_F(DrawOrderTest, InvisibleSubtreesAreSkippedAndGlobalZWins) {
    LayerColor* a = quad(1);
    LayerColor* b = quad(2);
    LayerColor* hidden = quad(3);
    hidden->addChild(quad(4));
    hidden->setVisible(false);
    scene->addChild(a);
    scene->addChild(hidden);
    scene->addChild(b);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2}));
    // Global z overrides arrival: b at -1 now goes before a at 5, though a was added first.
    b->setGlobalZOrder(-1.f);
    a->setGlobalZOrder(5.f);
    EXPECT_EQ(drawn(), (std::vector<int>{2, 1}));
    EXPECT_EQ(backend.stats().drawCalls, 1u) << "same texture and blend: one batch";
}

}  // namespace
