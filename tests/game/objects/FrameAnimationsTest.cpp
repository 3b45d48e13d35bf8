/*
 * Checks that FrameAnimations::row cuts a sheet registered in the sprite frame cache relative to
 * its place in the atlas page, not from the page's corner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Animation.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "game/world/objects/FrameAnimations.h"

namespace {

TEST(FrameAnimations, APackedSheetIsCutFromItsRectInTheAtlas) {
    // A 4-frame sheet of 8x8 frames packed at (16, 8) of a 64x32 page.
    std::vector<uint8_t> px(64 * 32 * 4, 255);
    eng::RefPtr<eng::Texture2D> page = eng::Texture2D::createWithRGBA(px.data(), 64, 32);
    const char* sheet = "images/test/packed_frames.png";
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create(page.get(), eng::Rect(16, 8, 32, 8)), sheet);
    // The 32 wide rect gives 32 / 8 = 4 frames, whose left edges on the page are 16, 24, 32 and
    // 40.
    eng::RefPtr<eng::Animation> spin = FrameAnimations::row(sheet, 8.0f, 0.1f);
    ASSERT_TRUE(spin);
    ASSERT_EQ(spin->getFrames().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(spin->getFrames()[i]->getTexture(), page.get());
        EXPECT_EQ(spin->getFrames()[i]->getRect(), eng::Rect(16.0f + 8.0f * float(i), 8, 8, 8)) << i;
    }
    // The cache is a singleton shared by the whole test binary, so the entry must not outlive this
    // test.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(sheet);
    eng::AutoreleasePool::getInstance().clear();
}

}  // namespace
