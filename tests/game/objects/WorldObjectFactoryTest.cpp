/*
 * Checks how images of a scene become game objects and how those objects look from frame to frame.
 * Most tests load one shared scene through ObjectWorld and fetch objects by image name; others
 * hand hand-made images straight to the factory. The later scene tests step whole frames and
 * compare sprites with their bodies, with the elapsed time or with the allocation count. The last
 * test needs no world, since it covers only static functions that derive picture file names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/world/objects/CloudSprite.h"
#include "game/world/objects/FinishLine.h"
#include "game/world/objects/GameObjectFactory.h"
#include "game/world/objects/b2AnimBonusSprite.h"
#include "game/world/objects/b2BlockSprite.h"
#include "game/world/objects/b2Crate.h"
#include "game/world/objects/b2Sprite.h"
#include "rube/b2dJsonImage.h"
#include "tests/support/AllocationCounter.h"
#include "tests/game/objects/ObjectScenes.h"
#include "tests/game/objects/ObjectWorld.h"

namespace {

class WorldObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures have to be on disk before the scene is loaded: an object whose picture is
        // missing is still made, but its sprite has no texture.
        w.writeObjectPictures();
        w.load(objectstest::kObjectScene);
    }
    objectstest::ObjectWorld w;
};

TEST_F(WorldObjectsTest, FactoryPicksClassAndSetsItUp) {
    // The cast gives null both for a missing object and for one of the wrong class, so a single
    // assertion covers both.
    auto* block = dynamic_cast<b2BlockSprite*>(w.object("block"));
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->getDamageThreshold(), 4.0f);
    EXPECT_EQ(block->getDamageLevel(), 1);
    EXPECT_EQ(block->getName(), "b2BlockSprite");

    auto* crate = dynamic_cast<b2Crate*>(w.object("crate"));
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->getExplosionThreshold(), 20.0f);
    EXPECT_EQ(crate->getName(), "images/obj/Crates/crate.png");

    auto* coin = dynamic_cast<b2AnimBonusSprite*>(w.object("coin"));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getCoinValue(), 10);
    EXPECT_EQ(coin->getNotificationName(), "some object pickup coin");
    EXPECT_EQ(coin->getName(), "b2AnimBonusSprite");
    auto* silver = dynamic_cast<b2AnimBonusSprite*>(w.object("silver"));
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->getCoinValue(), 5);
    // A bonus may exist without a body, whereas a finish line without one is refused by the
    // factory.
    EXPECT_EQ(silver->getBody(), nullptr);

    EXPECT_NE(dynamic_cast<CloudSprite*>(w.object("cloud")), nullptr);
    EXPECT_EQ(w.object("cloud")->getName(), "CloudSprite");
    auto* finish = dynamic_cast<FinishLine*>(w.object("finish"));
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->getName(), "images/obj/finish_line.png");

    GameObject* plank = w.object("plank");
    ASSERT_NE(plank, nullptr);
    // A dynamic_cast would also accept a subclass; typeid insists on exactly b2Sprite, the class
    // for images that match no special kind.
    EXPECT_EQ(typeid(*plank), typeid(b2Sprite));
    EXPECT_EQ(plank->getName(), "images/obj/Decor/tree.png");

    // Each object's first child is its sprite, at the image's render order.
    auto* tree = static_cast<b2Sprite*>(plank);
    ASSERT_NE(tree->getSprite(), nullptr);
    EXPECT_EQ(tree->getSprite()->getLocalZOrder(), -3);
    EXPECT_EQ(tree->getSprite()->getTexture(),
              eng::TextureCache::getInstance()->addImage("images/obj/Decor/tree.png"));
    EXPECT_EQ(tree->getImageName(), "plank");
    EXPECT_FLOAT_EQ(tree->getAngle(), 0.2f);
}

TEST_F(WorldObjectsTest, KindsByImageTable) {
    struct Case {
        const char* name;
        const char* file;
        GameObjectFactory::Kind kind;
    };
    // The image name "finish" wins over the folder, even for a crate picture. Otherwise the folder
    // decides, and for bonuses it must be the anim folder: Bonuses/coin.png is Plain. An empty
    // file name also falls back to Plain.
    const Case cases[] = {
        {"finish", "images/obj/Crates/crate.png", GameObjectFactory::Kind::Finish},
        {"x", "images/obj/Blocks/big/Stone-01.png", GameObjectFactory::Kind::Block},
        {"x", "images/obj/Bonuses/anim/coin.png", GameObjectFactory::Kind::Bonus},
        {"x", "images/obj/Bonuses/coin.png", GameObjectFactory::Kind::Plain},
        {"x", "images/obj/Clouds/c.png", GameObjectFactory::Kind::Cloud},
        {"x", "images/obj/Crates/tnt.png", GameObjectFactory::Kind::Crate},
        {"x", "images/obj/bridge_plank.png", GameObjectFactory::Kind::Plain},
        {"x", "", GameObjectFactory::Kind::Plain},
    };
    for (const Case& c : cases) {
        b2dJsonImage image;
        image.name = c.name;
        image.file = c.file;
        EXPECT_EQ(GameObjectFactory::kindForImage(image), c.kind) << c.file;
    }
}

TEST_F(WorldObjectsTest, UnusableImagesAreSkippedOrEmpty) {
    EXPECT_EQ(GameObjectFactory::createGameObjectForImage(nullptr), nullptr);

    b2dJsonImage finish;
    finish.name = "finish";
    finish.file = "images/obj/finish_line.png";
    // Without a body the factory returns null and logs the reason once, naming the picture.
    EXPECT_EQ(GameObjectFactory::createGameObjectForImage(&finish), nullptr);
    EXPECT_EQ(w.logCount("finish image 'images/obj/finish_line.png' has no body"), 1);

    // A missing picture still gives an object with an (empty) sprite.
    b2dJsonImage missing;
    missing.name = "ghost";
    missing.file = "images/obj/nowhere.png";
    auto* object = dynamic_cast<b2Sprite*>(GameObjectFactory::createGameObjectForImage(&missing));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->getSprite(), nullptr);
    EXPECT_EQ(object->getSprite()->getTexture(), nullptr);
    EXPECT_GE(w.logCount("nowhere.png"), 1);
}

TEST_F(WorldObjectsTest, SpriteFollowsItsBodyWhenDrawn) {
    auto* plank = static_cast<b2Sprite*>(w.object("plank"));
    for (int frame = 0; frame < 30; ++frame) {
        w.step();
        // Drawn at the end of the frame, from the body as the step left it.
        const b2Body* body = plank->getBody();
        const float a = body->GetAngle();
        const b2Vec2 p = body->GetPosition();
        const eng::Vec2 at = plank->getSprite()->getPosition();
        // The image's centre lies 1 unit along the body's x axis, so it is turned by the body's
        // angle, moved to the body's position and scaled by 32 points per unit. At angle 0 the
        // sprite is 32 points right of the body.
        EXPECT_NEAR(at.x, (std::cos(a) * 1.0f + p.x) * 32.0f, 1e-3f);
        EXPECT_NEAR(at.y, (std::sin(a) * 1.0f + p.y) * 32.0f, 1e-3f);
        // The image's own angle of 0.2 and the body's angle add up, change sign and go from
        // radians to degrees: with the body at 0 that is -0.2 * 57.29578, about -11.46.
        EXPECT_NEAR(plank->getSprite()->getRotation(), (-0.2f - a) * 57.29578f, 1e-3f);
    }
    // The plank has fallen and turned since it started.
    EXPECT_LT(plank->getBody()->GetPosition().y, 2.5f);

    // With syncing off nothing may write the sprite's position, so it is compared exactly and not
    // within a tolerance.
    plank->setSyncWithBody(false);
    const eng::Vec2 held = plank->getSprite()->getPosition();
    w.step(10);
    EXPECT_EQ(plank->getSprite()->getPosition(), held);
}

TEST_F(WorldObjectsTest, CloudsDriftLeftThirtyPointsASecond) {
    // The drift moves the object's first child, its sprite, so that node is measured and not the
    // game object.
    eng::Node* cloud = w.object("cloud")->getFirstChild();
    ASSERT_NE(cloud, nullptr);
    const eng::Vec2 start = cloud->getPosition();
    w.step(60);
    // 60 frames make one second, so the cloud moves half a point a frame: -30 here and -90 after
    // 180 frames in all. The tolerance of 1 point allows for two frames of drift.
    EXPECT_NEAR(cloud->getPosition().x - start.x, -30.0f, 1.0f);
    EXPECT_FLOAT_EQ(cloud->getPosition().y, start.y);
    w.step(120);
    EXPECT_NEAR(cloud->getPosition().x - start.x, -90.0f, 1.0f);
}

// Drawing the objects (sprites put on their bodies), spinning coins and
// drifting clouds allocate nothing from frame to frame.
TEST_F(WorldObjectsTest, SteadyFramesAllocateNothing) {
    // The first frames may still allocate while things are set up; the count is taken only after
    // them.
    w.step(5);
    const std::uint64_t before = testsupport::AllocationCounter::total();
    // Calls the engine's loop directly instead of step(), so the physics step and the removal pass
    // stay out of the measured frames.
    for (int i = 0; i < 120; ++i) eng::Director::getInstance()->mainLoop();
    EXPECT_EQ(testsupport::AllocationCounter::total(), before);
}

TEST(WorldObjectNames, DamageAndFrameFiles) {
    struct Case {
        const char* file;
        int level;
        const char* damage;
    };
    // The two-digit number in the file name is replaced by the level, so 01 becomes 04 at level 4.
    // Anything between the number and the extension is dropped, as in wood01_big to wood03, digits
    // in the folder are left alone, and a name without a number comes back unchanged.
    const Case cases[] = {
        {"images/obj/Blocks/small/Ice Ball-01.png", 1, "images/obj/Blocks/small/Ice Ball-01.png"},
        {"images/obj/Blocks/small/Ice Ball-01.png", 4, "images/obj/Blocks/small/Ice Ball-04.png"},
        {"images/obj/Blocks/w01/wood01_big.png", 3, "images/obj/Blocks/w01/wood03.png"},
        {"images/obj/Blocks/plain.png", 2, "images/obj/Blocks/plain.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b2BlockSprite::damageImageFile(c.file, c.level), c.damage) << c.file;
    }
    EXPECT_EQ(b2AnimBonusSprite::framesFile("images/obj/Bonuses/anim/coin.png"),
              "images/obj/Bonuses/anim/coin_frames.png");
    // The name is cut at the first dot after the last slash: "silver.coin.png" keeps "silver",
    // while the dot in the folder "v1.2" does no harm.
    EXPECT_EQ(b2AnimBonusSprite::framesFile("images/v1.2/Bonuses/anim/silver.coin.png"),
              "images/v1.2/Bonuses/anim/silver_frames.png");
}

}  // namespace
