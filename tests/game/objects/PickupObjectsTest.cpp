/*
 * Drops plain circle bodies onto the coin and the finish line of a shared scene, then checks what
 * is posted and how the touched object changes. The fixture loads the scene first and then
 * observes two notification names; each post appends its name and its sender to two vectors that
 * stay in step, so count() gives how often something was posted and senders.back() who posted
 * last. Tests make their balls after loading and then step the world, either by whole frames or by
 * physics alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notify/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/world/objects/FinishLine.h"
#include "game/world/objects/b2AnimBonusSprite.h"
#include "tests/game/objects/ObjectScenes.h"
#include "tests/game/objects/ObjectWorld.h"

namespace {

class PickupObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.writeObjectPictures();
        w.load(objectstest::kObjectScene);
        for (const char* name :
             {"some object pickup coin", "some object begin touch on finish line"}) {
            // The fixture's own address is the observer key, and TearDown removes by that same
            // key. The lambda writes into this fixture's vectors, so it has to be gone before they
            // are destroyed. The captured name points to a string literal and outlives the loop.
            eng::NotificationCenter::getInstance()->addObserver(this, name,
                                                                [this, name](eng::Ref* sender) {
                                                                    posts.push_back(name);
                                                                    senders.push_back(sender);
                                                                });
        }
    }
    void TearDown() override { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

    // The body is dynamic so that gravity brings it down onto static or sensor fixtures, and the
    // density of 1 gives it mass. CreateFixture clones the shape, so the local circle may go out
    // of scope.
    b2Body* ball(float x, float y, float radius = 0.3f) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        b2Body* b = w.world().CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b->CreateFixture(&circle, 1.0f);
        return b;
    }

    int count(const std::string& name) const {
        int n = 0;
        for (const auto& p : posts) n += p == name;
        return n;
    }

    objectstest::ObjectWorld w;
    std::vector<std::string> posts;
    std::vector<eng::Ref*> senders;
};

TEST_F(PickupObjectsTest, CoinPickedUpOnceFloatsFadesAndFinishes) {
    auto* coin = dynamic_cast<b2AnimBonusSprite*>(w.object("coin"));
    ASSERT_NE(coin, nullptr);
    b2Body* old = coin->getBody();
    // Counted with the coin's first body but without the balls. After the pickup the replacement
    // body cancels the old one, leaving bodies + 2; once the coin is gone too, bodies - 1 + 2
    // gives bodies + 1.
    const int bodies = w.world().GetBodyCount();
    // Two balls enter the coin in the same step.
    ball(19.7f, 2.0f);
    ball(20.3f, 2.0f);

    int frames = 0;
    // Physics alone runs here, so no action has started fading the coin when the loop ends at the
    // first step that leaves Active. The cap of 60 turns a missed contact into a failed assertion,
    // not an endless loop.
    while (coin->getState() == GameObjectState::Active && frames < 60) {
        w.physicsStep();
        ++frames;
    }
    ASSERT_EQ(coin->getState(), GameObjectState::Dying);
    EXPECT_EQ(count("some object pickup coin"), 1);
    EXPECT_EQ(senders.back(), coin);

    // A new, floating body in the old one's place.
    b2Body* floating = coin->getBody();
    ASSERT_NE(floating, nullptr);
    EXPECT_NE(floating, old);
    EXPECT_EQ(w.world().GetBodyCount(), bodies + 2);
    EXPECT_EQ(floating->GetType(), b2_dynamicBody);
    // A negative scale turns gravity round, so the dynamic body rises by itself; as a sensor it
    // passes through whatever is above it.
    EXPECT_FLOAT_EQ(floating->GetGravityScale(), -2.0f);
    EXPECT_TRUE(floating->GetFixtureList()->IsSensor());
    EXPECT_NEAR(floating->GetPosition().x, 20.0f, 1e-5f);

    w.step(30);
    EXPECT_GT(coin->getBody()->GetPosition().y, 1.5f);
    EXPECT_LT(coin->getSprite()->getOpacity(), 255);
    EXPECT_EQ(count("some object pickup coin"), 1);
    // 30 + 35 = 65 frames, about 1.08 s at 60 frames a second, just past the 1.0 s total.
    w.step(35);  // 0.2 s delay + 0.8 s fade have passed
    EXPECT_FALSE(w.isInLayer(coin));
    EXPECT_EQ(w.world().GetBodyCount(), bodies + 1);
    EXPECT_EQ(count("some object pickup coin"), 1);
}

TEST_F(PickupObjectsTest, CoinSpinsThroughItsFrameSheet) {
    auto* coin = dynamic_cast<b2AnimBonusSprite*>(w.object("coin"));
    w.step(3);
    eng::Sprite* sprite = coin->getSprite();
    // Textures are compared by pointer, which works because the cache hands out one texture for
    // one path.
    EXPECT_EQ(sprite->getTexture(), eng::TextureCache::getInstance()->addImage(
                                        "images/obj/Bonuses/anim/coin_frames.png"));
    EXPECT_EQ(sprite->getTextureRect().size.width, 32.0f);
    // The width stays that of one frame while the origin moves along the sheet, so a changed x
    // means another frame is showing.
    const float first = sprite->getTextureRect().origin.x;
    w.step(12);
    EXPECT_NE(sprite->getTextureRect().origin.x, first);
    // The silver coin has no sheet: it shows its picture.
    auto* silver = dynamic_cast<b2AnimBonusSprite*>(w.object("silver"));
    EXPECT_EQ(silver->getSprite()->getTexture(), eng::TextureCache::getInstance()->addImage(
                                                     "images/obj/Bonuses/anim/silver_coin.png"));
}

TEST_F(PickupObjectsTest, FinishLinePostsOnceWhateverTouchesIt) {
    auto* finish = dynamic_cast<FinishLine*>(w.object("finish"));
    ASSERT_NE(finish, nullptr);
    ball(30.0f, 6.0f);
    w.step(40);
    EXPECT_TRUE(finish->isTouched());
    EXPECT_EQ(count("some object begin touch on finish line"), 1);
    EXPECT_EQ(senders.back(), finish);
    // More balls from either side and from higher up; the longer run gives them time to arrive.
    // Unlike the coin, the touched line stays Active, so it is the object's own memory of the
    // touch that keeps the count at 1.
    ball(29.8f, 6.0f);
    ball(30.2f, 7.0f);
    w.step(60);
    EXPECT_EQ(count("some object begin touch on finish line"), 1);
    EXPECT_EQ(finish->getState(), GameObjectState::Active);
    EXPECT_EQ(count("some object pickup coin"), 0);
}

}  // namespace
