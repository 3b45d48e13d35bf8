// Scrolling picture layers: cover scaling, tiling and wrap-around.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "game/data/ParallaxDefNode.h"
#include "game/world/parallax/InfiniteParallaxLayer.h"
#include "game/world/parallax/InfiniteParallaxNode.h"

namespace {

// Checks the scrolling background pictures on a headless 1024 x 768 view, with plain textures made
// in memory. A node scales its picture until it covers the window, and a tileable one gets a
// second tile one drawn width to the right. The tests call `scroll` and read the tile positions,
// which are the tiles' centres; a tile that has left the window on the left is put behind the
// other. The last test builds layers, which pass one scroll on to their nodes.
class InfiniteParallaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* director = eng::Director::getInstance();
        director->resetForTests();
        director->setView(eng::HeadlessView::create(eng::Size(1024.f, 768.f)));
    }
    // The pool is emptied after the director's reset, so that autoreleased objects of one test
    // don't reach the next.
    void TearDown() override {
        eng::Director::getInstance()->resetForTests();
        eng::AutoreleasePool::getInstance().clear();
    }

    static eng::Sprite* picture(int w, int h) {
        // Four bytes per pixel, all 255, make an opaque white picture; 512 x 256 takes 524288
        // bytes.
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 255);
        eng::Texture2D* texture = eng::Texture2D::createWithRGBA(px.data(), w, h);
        return eng::Sprite::createWithTexture(texture);
    }
};

}  // namespace

TEST_F(InfiniteParallaxTest, TileablePictureCoversTheWindowAndWrapsBehindTheOther) {
    InfiniteParallaxNode* node = InfiniteParallaxNode::create(picture(512, 256), 2.f, true);
    ASSERT_NE(node, nullptr);
    eng::Sprite* a = node->getTile();
    eng::Sprite* b = node->getSecondTile();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // 768 / 256 beats 1024 / 512: the height decides.
    EXPECT_FLOAT_EQ(a->getScaleX(), 3.f);
    EXPECT_FLOAT_EQ(b->getScaleX(), 3.f);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    // The drawn width is 512 * 3 = 1536. Centred on 0 the first tile spans -768 to 768, and the
    // second goes on from 768 to 2304, so together they leave no gap in the window's 0 to 1024.
    EXPECT_FLOAT_EQ(a->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 1536.f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 384.f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 384.f);

    // 383 scrolls bring the first tile to -766, the next to -768: it jumps behind.
    for (int i = 0; i < 383; ++i) node->scroll(eng::Vec2(500.f, 0.f));
    EXPECT_FLOAT_EQ(a->getPositionX(), -766.f);
    // The 384th scroll brings the first tile to -768, where its right edge reaches 0 and nothing
    // of it shows. The second is then at 1536 - 768 = 768, so the first lands at 768 + 1536 =
    // 2304.
    node->scroll(eng::Vec2());
    EXPECT_FLOAT_EQ(b->getPositionX(), 1536.f - 768.f);
    EXPECT_FLOAT_EQ(a->getPositionX(), b->getPositionX() + 1536.f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 384.f);
}

TEST_F(InfiniteParallaxTest, ScrollMovesByItsOwnVelocityWhateverTheArgument) {
    struct Case {
        float velocity;
        bool tileable;
        eng::Vec2 argument;
        float firstX;  // after 1000 scrolls
        float secondX;
    };
    // Drawn width 1536 (scale 3); a negative velocity drifts right and never wraps.
    const Case cases[] = {
        {0.5f, true, eng::Vec2(), -500.f, 1036.f},
        {-1.f, true, eng::Vec2(900.f, 3.f), 1000.f, 2536.f},
        {5.f, false, eng::Vec2(900.f, 0.f), 512.f, 0.f},
    };
    // At velocity 0.5 a thousand scrolls move 500 to the left, short of the wrap at -768, so the
    // tiles end at -500 and 1536 - 500 = 1036. The picture that can't be tiled stays at the
    // window's centre, 1024 / 2 = 512, whatever its velocity; its `secondX` isn't read.
    for (const Case& c : cases) {
        InfiniteParallaxNode* node = InfiniteParallaxNode::create(picture(512, 256), c.velocity, c.tileable);
        ASSERT_NE(node, nullptr);
        for (int i = 0; i < 1000; ++i) node->scroll(c.argument);
        EXPECT_FLOAT_EQ(node->getTile()->getPositionX(), c.firstX) << c.velocity;
        if (c.tileable) {
            ASSERT_NE(node->getSecondTile(), nullptr);
            EXPECT_FLOAT_EQ(node->getSecondTile()->getPositionX(), c.secondX) << c.velocity;
        } else {
            EXPECT_EQ(node->getSecondTile(), nullptr);
            EXPECT_FLOAT_EQ(node->getTile()->getPositionY(), 384.f);
        }
    }
}

TEST_F(InfiniteParallaxTest, TilesAlwaysCoverTheWindowWhileScrolling) {
    InfiniteParallaxNode* node = InfiniteParallaxNode::create(picture(1200, 300), 7.f, true);
    ASSERT_NE(node, nullptr);
    // The height decides again: 768 / 300 = 2.56 against 1024 / 1200, which gives a drawn width of
    // 3072.
    const float d = node->getTile()->getScaleX() * 1200.f;
    // 5000 scrolls of 7 cover 35000, more than eleven drawn widths, so the tiles change places
    // many times. Half a width, 1536, is no multiple of 7, so the wrap point is overshot and not
    // met exactly.
    for (int i = 0; i < 5000; ++i) {
        node->scroll(eng::Vec2());
        const float x1 = node->getTile()->getPositionX(), x2 = node->getSecondTile()->getPositionX();
        // Positions are centres, so half a drawn width is added or taken off to get the outer
        // edges of the pair.
        const float left = std::min(x1, x2) - d * 0.5f, right = std::max(x1, x2) + d * 0.5f;
        ASSERT_LE(left, 0.f) << i;
        ASSERT_GE(right, 1024.f) << i;
    }
}

TEST_F(InfiniteParallaxTest, LayerFromDefinitionsKeepsOrderAndSurvivesMissingPictures) {
    ParallaxDefNode missing;
    missing.imgfile = "images/parallax/no_such_picture.png";
    missing.zorder = 3;
    // The null definition adds no child, while the one whose picture can't be found still gives a
    // node: it keeps its z order but has no tile.
    std::vector<ParallaxDefNode*> defs{&missing, nullptr};
    InfiniteParallaxLayer* layer = InfiniteParallaxLayer::create(defs);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* node = dynamic_cast<InfiniteParallaxNode*>(layer->getChildren()[0]);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_EQ(node->getTile(), nullptr);
    layer->scroll(eng::Vec2(100.f, 0.f));  // an empty layer scrolls harmlessly

    InfiniteParallaxNode* slow = InfiniteParallaxNode::create(picture(512, 256), 1.f, true);
    InfiniteParallaxNode* fast = InfiniteParallaxNode::create(picture(512, 256), 4.f, true);
    std::vector<InfiniteParallaxNode*> nodes{slow, fast};
    InfiniteParallaxLayer* stack = InfiniteParallaxLayer::create(nodes);
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->getChildrenCount(), 2u);
    EXPECT_EQ(stack->getChildren()[0], slow);
    EXPECT_EQ(stack->getChildren()[1], fast);
    // One scroll of the layer moves each node by its own velocity, here 1 and 4, although the
    // argument is zero.
    stack->scroll(eng::Vec2());
    EXPECT_FLOAT_EQ(slow->getTile()->getPositionX(), -1.f);
    EXPECT_FLOAT_EQ(fast->getTile()->getPositionX(), -4.f);
}
