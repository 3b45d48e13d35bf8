/*
 * Tests the system-font label, which turns its text into a texture and shows that on a quad. The
 * render count is the main probe: it rises when a setter really changes the bitmap and stays put
 * for repeated or refused values and for plain drawing. The other checks compare the content size,
 * which is in points, with the quad and with the texture's size in pixels.
 */
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class LabelTest : public CoreTest {};

TEST_F(LabelTest, RasterisesOnlyWhenSomethingChanged) {
    Label* l = Label::createWithSystemFont("Coins", "Helvetica", 24);
    ASSERT_NE(l, nullptr);
    // Creation already rasterises once, so the later counts start from 1.
    EXPECT_EQ(l->getRenderCount(), 1u);
    Size small = l->getContentSize();
    EXPECT_GT(small.width, 0.f);
    EXPECT_GT(small.height, 0.f);

    // Both values equal the current ones, so neither setter may rasterise.
    l->setString("Coins");
    l->setSystemFontSize(24);
    EXPECT_EQ(l->getRenderCount(), 1u);

    l->setString("Coins: 12345");
    EXPECT_EQ(l->getRenderCount(), 2u);
    EXPECT_GT(l->getContentSize().width, small.width);
    l->setSystemFontSize(48);
    EXPECT_EQ(l->getRenderCount(), 3u);
    EXPECT_GT(l->getContentSize().height, small.height);
}

TEST_F(LabelTest, BoxAlignsTheTextInside) {
    Label* l = Label::createWithSystemFont("Hi", "Helvetica", 20, Size(300, 100), TextAlign::Center);
    EXPECT_EQ(l->getContentSize(), Size(300, 100));
    l->setAnchorPoint({0, 0});
    scene->addChild(l);
    frames(1);
    const Quad& q = l->getQuad();
    float textWidth = q.br.position.x - q.bl.position.x;
    EXPECT_GT(textWidth, 0.f);
    // The content size is the box, but the quad covers only the text, so centring leaves half of
    // the spare width on the left.
    EXPECT_NEAR(q.bl.position.x, (300 - textWidth) / 2, 0.5f);
    EXPECT_NEAR(q.tl.position.y, 100, 1e-3) << "top-aligned";

    l->setHorizontalAlignment(TextAlign::Right);
    frames(1);
    EXPECT_NEAR(l->getQuad().br.position.x, 300, 0.5f);
}

TEST_F(LabelTest, EmptyTextHasNoSizeAndTextColourTints) {
    coretest::LogCatcher logs;
    // A font size of -3 is logged but still yields a label, which can take text afterwards.
    Label* l = Label::createWithSystemFont("", "Helvetica", -3);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(logs.contains("font size"));
    EXPECT_EQ(l->getContentSize(), Size::ZERO);
    l->setString("x");
    l->setTextColor(Color4B(255, 0, 0, 128));
    // Vertex colours are premultiplied, so red 255 at alpha 128 becomes 128.
    EXPECT_EQ(l->getQuad().tl.color, Color4B(128, 0, 0, 128));
}

TEST_F(LabelTest, OutlineRasterisesOnceAndWidensTheText) {
    coretest::LogCatcher logs;
    Label* l = Label::createWithSystemFont("LEVEL 1", "Helvetica", 40);
    const Size plain = l->getContentSize();
    // Of the three calls only the first changes anything: the second repeats the value and the
    // third is refused with a log line. That makes two rasterisations, counting the one at
    // creation.
    l->enableOutline(2.f);
    l->enableOutline(2.f);
    l->enableOutline(-1.f);
    EXPECT_TRUE(logs.contains("outline"));
    EXPECT_EQ(l->getRenderCount(), 2u);
    EXPECT_EQ(l->getOutline(), 2.f);
    // The outline adds 2 on the left and 2 on the right.
    EXPECT_EQ(l->getContentSize().width, plain.width + 4.f);
    scene->addChild(l);
    frames(3);
    EXPECT_EQ(l->getRenderCount(), 2u) << "drawing frames must not rasterise again";
    l->enableOutline(0.f);
    EXPECT_EQ(l->getContentSize(), plain);
}

TEST_F(LabelTest, RenderScaleSharpensWithoutResizing) {
    coretest::LogCatcher logs;
    Label* l = Label::createWithSystemFont("Distance: 120m", "Helvetica", 16);
    const Size points = l->getContentSize();
    const int pixels = l->getTexture()->getPixelsWide();
    l->setRenderScale(2.f);
    // A scale of 0 is logged and refused, so the 2 set before stays in force.
    l->setRenderScale(0.f);
    EXPECT_TRUE(logs.contains("render scale"));
    EXPECT_EQ(l->getRenderScale(), 2.f);
    // The bitmap doubles in pixels while the size in points stays about the same; the tolerances
    // leave room for small differences between the two rasterisations.
    EXPECT_NEAR(l->getTexture()->getPixelsWide(), 2 * pixels, 4);
    EXPECT_NEAR(l->getContentSize().width, points.width, 2.f);
    EXPECT_NEAR(l->getContentSize().height, points.height, 1.f);
    l->setAnchorPoint({0, 0});
    scene->addChild(l);
    frames(1);
    const Quad& q = l->getQuad();
    EXPECT_NEAR(q.br.position.x - q.bl.position.x, l->getContentSize().width, 0.01f)
        << "the quad keeps the label's size in points";
}

}  // namespace
