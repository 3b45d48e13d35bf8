/*
 * Takes a block and a crate from the shared object scene through to destruction, checking state,
 * scale, texture, sound counts and removal on the way. Three tests pass made-up impulses straight
 * to PostSolveMe, which lets them probe the exact limits; the last drops balls so that the
 * impulses come from the solver. State, scale and sound change within the hit itself, while the
 * animation and the removal from the layer need w.step.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/NullAudioBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/world/objects/b2BlockSprite.h"
#include "game/world/objects/b2Crate.h"
#include "tests/game/objects/ObjectScenes.h"
#include "tests/game/objects/ObjectWorld.h"

namespace {

constexpr const char* kBlockSound = "sounds/block_collision.mp3";
constexpr const char* kCrateSound = "sounds/tnt_explosion.mp3";

class BreakableObjectsTest : public ::testing::Test {
protected:
    // The pictures must be on disk before load creates the sprites. A failed ASSERT here keeps the
    // test body from running, so the tests use block and crate without null checks.
    void SetUp() override {
        w.writeObjectPictures();
        w.load(objectstest::kObjectScene);
        block = dynamic_cast<b2BlockSprite*>(w.object("block"));
        crate = dynamic_cast<b2Crate*>(w.object("crate"));
        ASSERT_NE(block, nullptr);
        ASSERT_NE(crate, nullptr);
    }

    void hit(GameObject* object, float normalImpulse) {
        const b2ContactImpulse impulse = objectstest::impulseOf(normalImpulse);
        object->PostSolveMe(nullptr, &impulse);
    }

    eng::Texture2D* picture(const std::string& name) {
        return eng::TextureCache::getInstance()->addImage(name);
    }

    objectstest::ObjectWorld w;
    b2BlockSprite* block = nullptr;
    b2Crate* crate = nullptr;
};

TEST_F(BreakableObjectsTest, BlockShowsDamageImagesThenBreaksAtFifthStrongHit) {
    const std::string base = "images/obj/Blocks/small/Ice Ball-0";
    eng::Sprite* sprite = block->getSprite();
    // Read before any hit, since growth is checked as a ratio: enlarging twice would give 2.25
    // times this value, not 1.5.
    const float scale = sprite->getScaleX();

    hit(block, 4.0f);  // not above the threshold
    EXPECT_EQ(block->getDamageLevel(), 1);
    EXPECT_EQ(w.audio()->effectPlayCount(kBlockSound), 0);

    // The level starts at 1, so hit i = 0 shows picture 1 and leaves level 2, and i = 3 shows
    // picture 4 and leaves level 5. The scene already gives the block picture 01, so only level
    // and sound reveal the first hit.
    const char* shown[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) {
        hit(block, 4.01f);
        EXPECT_EQ(sprite->getTexture(), picture(base + shown[i] + ".png")) << "hit " << i + 1;
        EXPECT_EQ(block->getDamageLevel(), i + 2);
        EXPECT_EQ(block->getState(), GameObjectState::Active);
    }
    EXPECT_EQ(w.audio()->effectPlayCount(kBlockSound), 4);

    hit(block, 30.0f);
    EXPECT_EQ(block->getState(), GameObjectState::Dying);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), scale * 1.5f);
    EXPECT_FALSE(block->isSyncWithBody());
    EXPECT_TRUE(block->getBody()->GetFixtureList()->IsSensor());
    EXPECT_EQ(w.audio()->effectPlayCount(kBlockSound), 5);

    // Another hit solved in the same step does not start it again.
    hit(block, 30.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), scale * 1.5f);
    EXPECT_EQ(w.audio()->effectPlayCount(kBlockSound), 5);

    // The destruction sheet plays: 16 frames of 0.2 s, then the block is gone.
    w.step(30);
    EXPECT_EQ(sprite->getTexture(), picture("images/obj/Explosions/anim/block_destroy_frames.png"));
    EXPECT_EQ(sprite->getTextureRect().size.width, 64.0f);
    // At 60 steps a second, 30 + 150 steps make 3.0 s, just short of the sheet's 3.2 s; the next
    // 30 pass it.
    w.step(150);
    EXPECT_TRUE(w.isInLayer(block));
    w.step(30);
    EXPECT_FALSE(w.isInLayer(block));
    EXPECT_EQ(block->getBody(), nullptr);
}

TEST_F(BreakableObjectsTest, BlockWithoutSheetStillGoes) {
    std::error_code ec;
    // With the cache emptied, the 1 x 1 picture written below is read from disk instead of a sheet
    // loaded earlier.
    eng::TextureCache::getInstance()->removeAllTextures();
    block->setDamageLevel(5);
    w.writePng("images/obj/Explosions/anim/block_destroy_frames.png", 1, 1);  // no 4 x 4 grid
    hit(block, 5.0f);
    EXPECT_EQ(block->getState(), GameObjectState::Dying);
    // physicsStep removes only objects already Finished, so a block that finishes during one
    // frame's mainLoop leaves the layer in the next step.
    w.step(2);
    EXPECT_FALSE(w.isInLayer(block));
}

TEST_F(BreakableObjectsTest, CrateExplodesOnceAboveThreshold) {
    eng::Sprite* sprite = crate->getSprite();
    const float scale = sprite->getScaleX();
    hit(crate, 20.0f);
    EXPECT_EQ(crate->getState(), GameObjectState::Active);
    EXPECT_EQ(w.audio()->effectPlayCount(kCrateSound), 0);

    hit(crate, 25.0f);
    EXPECT_EQ(crate->getState(), GameObjectState::Dying);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), scale * 4.0f);
    EXPECT_EQ(w.audio()->effectPlayCount(kCrateSound), 1);
    hit(crate, 50.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), scale * 4.0f);
    EXPECT_EQ(w.audio()->effectPlayCount(kCrateSound), 1);

    // Solid while it burns; 8 frames of 0.1 s, then removed.
    w.step(20);
    EXPECT_FALSE(crate->getBody()->GetFixtureList()->IsSensor());
    EXPECT_EQ(sprite->getTexture(), picture("images/obj/Explosions/anim/explosion_frames.png"));
    w.step(40);
    EXPECT_FALSE(w.isInLayer(crate));
}

// Through real contacts: a heavy ball dropped from high up blows the crate
// up; one set down gently on the block's neighbour does not.
TEST_F(BreakableObjectsTest, RealImpactsReachOnlyTheirObject) {
    auto drop = [&](float x, float y, float density) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        b2Body* ball = w.world().CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        ball->CreateFixture(&circle, density);
        return ball;
    };
    drop(10.0f, 1.6f, 1.0f);  // resting on the crate
    w.step(60);
    EXPECT_EQ(crate->getState(), GameObjectState::Active);
    EXPECT_EQ(block->getDamageLevel(), 1);

    // The earlier ball still lies on the crate, so this one strikes it first and the blow passes
    // through. The fall of about 9.5 m takes 1.4 s, or 84 of the 90 steps.
    drop(10.0f, 12.0f, 8.0f);  // ~14 m/s, ~90 N s
    w.step(90);
    EXPECT_NE(crate->getState(), GameObjectState::Active);
    EXPECT_EQ(block->getDamageLevel(), 1);  // the block felt none of it
    EXPECT_EQ(w.audio()->effectPlayCount(kCrateSound), 1);
}

}  // namespace
