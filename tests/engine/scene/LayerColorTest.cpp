/*
 * Tests plain and gradient colour layers by looking up the recorded vertex at a given corner and
 * comparing its colour. The layers draw without a texture, and their colours arrive premultiplied
 * by alpha. As the backend belongs to the fixture, TearDown detaches it from the director first.
 */
#include <gtest/gtest.h>

#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class LayerColorTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        director->setRenderBackend(&backend);
    }
    void TearDown() override {
        director->setRenderBackend(nullptr);
        CoreTest::TearDown();
    }
    // Colour of the drawn vertex at a corner (y up).
    Color4B colourAt(float x, float y) {
        // Returns the first vertex within 1e-3 of the point. If there is none, the test is marked
        // as failed but goes on with a default colour.
        for (const auto& v : backend.allVertices())
            if (std::abs(v.position.x - x) < 1e-3f && std::abs(v.position.y - y) < 1e-3f) return v.color;
        ADD_FAILURE() << "no vertex at " << x << "," << y;
        return {};
    }
    coretest::RecordingBackend backend;
};

TEST_F(LayerColorTest, SolidQuadWithPremultipliedColourAndOpacity) {
    LayerColor* layer = LayerColor::create(Color4B(200, 100, 0, 255), 50, 40);
    EXPECT_EQ(layer->getContentSize(), Size(50, 40));
    layer->setPosition(10, 10);
    scene->addChild(layer);
    frames(1);
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].texture, nullptr);
    EXPECT_EQ(colourAt(60, 50), Color4B(200, 100, 0, 255));

    layer->setOpacity(128);  // the dark underlay of a dialog
    frames(1);
    // Premultiplying gives 200 * 128 / 255 = 100 and 100 * 128 / 255 = 50.
    EXPECT_EQ(colourAt(10, 10), Color4B(100, 50, 0, 128));
    // The alpha passed at creation becomes the node's opacity.
    EXPECT_EQ(LayerColor::create(Color4B(0, 0, 0, 180))->getOpacity(), 180);
}

TEST_F(LayerColorTest, GradientRunsFromStartAtTheTopToEndAtTheBottom) {
    LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    // Created without a size, the gradient fills the window.
    EXPECT_EQ(g->getContentSize(), Size(coretest::kWinWidth, coretest::kWinHeight));
    scene->addChild(g);
    frames(1);
    EXPECT_EQ(colourAt(0, coretest::kWinHeight), Color4B(255, 0, 0, 255));
    EXPECT_EQ(colourAt(coretest::kWinWidth, coretest::kWinHeight), Color4B(255, 0, 0, 255));
    EXPECT_EQ(colourAt(0, 0), Color4B(0, 0, 255, 255));
    g->setOpacity(0);
    frames(1);
    // With premultiplied colours, opacity 0 clears the colour channels as well as alpha.
    EXPECT_EQ(colourAt(0, 0), Color4B(0, 0, 0, 0));
}

}  // namespace
