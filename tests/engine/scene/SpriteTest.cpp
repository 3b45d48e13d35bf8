/*
 * Tests sprites mainly through their quad: world positions, texture coordinates and premultiplied
 * colours. Textures are made in memory, and a sprite takes its picture from a bare texture, a
 * sprite frame or a name looked up in the frame cache. Positions are read after a frame has run,
 * while texture coordinates and colours are also checked right after a setter. The frame cache is
 * shared by the whole process, so each test removes the names it adds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// Makes an opaque white texture of four bytes per pixel. The tests depend only on its size and
// identity.
Texture2D* makeTexture(int w, int h) {
    std::vector<uint8_t> px(size_t(w * h * 4), 255);
    return Texture2D::createWithRGBA(px.data(), w, h);
}

void expectTex(const V2F_C4B_T2F& v, float u, float vv, const char* corner) {
    EXPECT_FLOAT_EQ(v.texCoords.u, u) << corner;
    EXPECT_FLOAT_EQ(v.texCoords.v, vv) << corner;
}

class SpriteTest : public CoreTest {};

TEST_F(SpriteTest, QuadSitsAroundTheAnchorInWorldPoints) {
    Sprite* s = Sprite::createWithTexture(makeTexture(8, 4));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    EXPECT_EQ(s->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    s->setPosition(100, 100);
    scene->addChild(s);
    frames(1);
    const Quad& q = s->getQuad();
    // The 8 by 4 quad is centred on (100, 100), so its corner is at 100 - 4 and 100 - 2.
    EXPECT_EQ(q.bl.position, Vec2(96, 98));
    EXPECT_EQ(q.tr.position, Vec2(104, 102));
    EXPECT_EQ(q.tl.position, Vec2(96, 102));
    EXPECT_EQ(q.br.position, Vec2(104, 98));
    // Texture coordinates run downwards from the top while positions run upwards, so the top-left
    // corner has (0, 0).
    expectTex(q.tl, 0, 0, "tl");
    expectTex(q.br, 1, 1, "br");

    s->setRotation(90);
    frames(1);
    // The corner's offset from the anchor, (-4, 2), becomes (2, 4) after a clockwise quarter turn.
    EXPECT_NEAR(s->getQuad().tl.position.x, 102, 1e-3);  // top-left swings to the right
    EXPECT_NEAR(s->getQuad().tl.position.y, 104, 1e-3);
}

TEST_F(SpriteTest, TextureRectAndFlipsPickTexCoords) {
    Sprite* s = Sprite::createWithTexture(makeTexture(8, 4), Rect(2, 1, 4, 2));
    EXPECT_EQ(s->getContentSize(), Size(4, 2));
    scene->addChild(s);
    frames(1);
    // The rect spans texels 2 to 6 of 8 across and 1 to 3 of 4 down, which gives 0.25 to 0.75 both
    // ways.
    expectTex(s->getQuad().tl, 0.25f, 0.25f, "tl");
    expectTex(s->getQuad().br, 0.75f, 0.75f, "br");
    // A flip swaps texture coordinates between corners, and the quad shows it without another
    // frame.
    s->setFlippedX(true);
    expectTex(s->getQuad().tl, 0.75f, 0.25f, "tl flipped x");
    s->setFlippedY(true);
    expectTex(s->getQuad().tl, 0.75f, 0.75f, "tl flipped both");
    expectTex(s->getQuad().br, 0.25f, 0.25f, "br flipped both");
}

TEST_F(SpriteTest, VertexColourIsPremultipliedTint) {
    Sprite* s = Sprite::createWithTexture(makeTexture(2, 2));
    s->setColor(Color3B(255, 0, 100));
    s->setOpacity(128);
    // Each channel is scaled by the opacity: 255 gives 128 and 100 * 128 / 255 gives 50.
    EXPECT_EQ(s->getQuad().bl.color, Color4B(128, 0, 50, 128));
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(0);
    parent->addChild(s);
    EXPECT_EQ(s->getQuad().tr.color, Color4B(0, 0, 0, 0));
}

TEST_F(SpriteTest, SpriteFramesSwapTextureAndRect) {
    Texture2D* sheet = makeTexture(16, 8);
    SpriteFrame* left = SpriteFrame::create(sheet, Rect(0, 0, 8, 8));
    SpriteFrame* right = SpriteFrame::create(sheet, Rect(8, 0, 8, 8));
    // Only the right frame is named in the cache; the left one is passed by pointer.
    SpriteFrameCache::getInstance()->addSpriteFrame(right, "core-test-right");

    Sprite* s = Sprite::createWithSpriteFrame(left);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSpriteFrame(), left);
    EXPECT_TRUE(s->isFrameDisplayed(left));
    s->setSpriteFrame("core-test-right");
    EXPECT_TRUE(s->isFrameDisplayed(right));
    EXPECT_EQ(s->getTextureRect(), Rect(8, 0, 8, 8));
    // The frame starts at texel 8 of 16, hence 0.5.
    expectTex(s->getQuad().tl, 0.5f, 0.f, "tl");

    Sprite* named = Sprite::createWithSpriteFrameName("core-test-right");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getTexture(), sheet);

    // A sprite from a bare texture makes its frame on demand.
    Sprite* plain = Sprite::createWithTexture(sheet, Rect(0, 0, 4, 4));
    SpriteFrame* made = plain->getSpriteFrame();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getRect(), Rect(0, 0, 4, 4));
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("core-test-right");
}

TEST_F(SpriteTest, APictureNamedByAFrameIsDrawnFromItsPackedRect) {
    // The picture "packed.png" (8x8) sits at the right of a 16x8 page.
    Texture2D* page = makeTexture(16, 8);
    // The cache key is the picture's path, so a sprite asked for that path gets the page and the
    // packed rect.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(page, Rect(8, 0, 8, 8)),
                                                    "images/packed.png");
    Sprite* whole = Sprite::create("images/packed.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getTexture(), page);
    EXPECT_EQ(whole->getTextureRect(), Rect(8, 0, 8, 8));
    EXPECT_EQ(whole->getContentSize(), Size(8, 8));
    // A rect is within the picture.
    Sprite* part = Sprite::create("images/packed.png", Rect(2, 0, 4, 8));
    ASSERT_NE(part, nullptr);
    // The rect asked for is moved by the frame's origin on the page: 8 + 2 = 10.
    EXPECT_EQ(part->getTextureRect(), Rect(10, 0, 4, 8));
    Sprite* other = Sprite::createWithTexture(makeTexture(2, 2));
    other->setTexture(std::string("images/packed.png"));
    EXPECT_EQ(other->getTexture(), page);
    // Setting a texture by a packed name also replaces the rect, unlike setting a bare texture.
    EXPECT_EQ(other->getTextureRect(), Rect(8, 0, 8, 8));
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("images/packed.png");
}

TEST_F(SpriteTest, MissingInputsGiveNullOrNoChangeAndALogLine) {
    coretest::LogCatcher logs;
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("core-test-nothing"), nullptr);
    EXPECT_TRUE(logs.contains("core-test-nothing"));

    Sprite* s = Sprite::createWithTexture(makeTexture(4, 4));
    // The cast picks the overload that takes a frame, since a bare nullptr could also convert to a
    // string argument.
    s->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    s->setSpriteFrame("core-test-nothing");
    s->setTexture("no/such/picture.png");
    // After three refused changes the sprite still has its first texture and size.
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    EXPECT_NE(s->getTexture(), nullptr);
}

TEST_F(SpriteTest, SetTextureKeepsTheRectUnlessThereWasNoTexture) {
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->getTexture(), nullptr);
    s->setTexture(makeTexture(6, 3));
    // The sprite had no texture before, so it takes the full size of the first one.
    EXPECT_EQ(s->getContentSize(), Size(6, 3));
    s->setTextureRect(Rect(0, 0, 2, 2));
    s->setTexture(makeTexture(10, 10));
    // The second texture is 10 by 10, but the 2 by 2 rect chosen earlier stays.
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
}

TEST_F(SpriteTest, SpriteWithoutTextureDrawsNothing) {
    coretest::RecordingBackend backend;
    director->setRenderBackend(&backend);
    scene->addChild(Sprite::create());
    frames(1);
    EXPECT_EQ(backend.stats().quads, 0u);
    // The backend is local to this test, so the director must release it before it is destroyed.
    director->setRenderBackend(nullptr);
}

}  // namespace
