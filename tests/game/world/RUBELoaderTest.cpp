/*
 * Tests how a RUBE scene becomes bodies, joints and sprites, from reading the file to moving the
 * sprites along with their bodies. Most tests share one small scene and one loader, and differ in
 * the way in: a file, a string, JSON already read, or a single image. The b2dJson object does the
 * reading and the loader keeps the records, so some tests call the reader first and then only the
 * loader's later stage. The world owns the bodies throughout, and its counts show what was really
 * made or destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/scene/RUBELoader.h"
#include "rube/b2dJson.h"
#include "WorldFixture.h"

namespace {

// Two bodies joined by a revolute joint; "wheel.png" on the first, "frame.png"
// on the second, and one whose picture is missing.
const char* kScene = R"({
  "body": [
    {"name": "wheel", "type": 2, "position": {"x": 1, "y": 2}, "angle": 0.5,
     "fixture": [{"density": 1, "circle": {"radius": 0.5, "center": 0}}]},
    {"name": "frame", "type": 2, "position": {"x": 3, "y": 2},
     "fixture": [{"density": 1, "polygon": {"vertices":
        {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]}
  ],
  "joint": [
    {"type": "revolute", "name": "axle", "bodyA": 0, "bodyB": 1,
     "anchorA": {"x": 1, "y": 0}, "anchorB": {"x": -1, "y": 0}}
  ],
  "image": [
    {"name": "wheelImage", "file": "images/bike/wheel.png", "body": 0,
     "center": {"x": 0.5, "y": 0}, "angle": 0.25, "scale": 2, "renderOrder": 3.7,
     "flip": true, "colorTint": [255, 128, 0, 200]},
    {"name": "frameImage", "file": "images/bike/frame.png", "body": 1, "center": 0,
     "scale": 1},
    {"name": "lost", "file": "images/bike/missing.png", "body": 1, "scale": 1}
  ]
})";

class RUBELoaderTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Only two of the scene's three pictures are written, so that "missing.png" really is
        // missing.
        writePicture("images/bike/wheel.png", 16, 16);
        writePicture("images/bike/frame.png", 8, 32);
        writeAsset("templates/bike.json", kScene);
        loader = RUBELoader::create();
    }
    void TearDown() override {
        // The loader goes before the base fixture cleans up and before the world, a member, is
        // destroyed.
        loader.reset();
        WorldFixture::TearDown();
    }

    b2World world{b2Vec2(0.0f, -9.8f)};
    eng::RefPtr<RUBELoader> loader;
};

TEST_F(RUBELoaderTest, LoadMakesRecordsAndPlacesSpritesOnTheirBodies) {
    b2dJson json;
    loader->loadRUBEFile(&world, "templates/bike.json", &json);

    EXPECT_EQ(loader->getBodies().size(), 2u);
    EXPECT_EQ(loader->getJoints().size(), 1u);
    EXPECT_EQ(world.GetBodyCount(), 2);
    // The missing picture gets no record, and the load goes on.
    ASSERT_EQ(loader->getImageInfoCount(), 2);
    EXPECT_TRUE(logged("images/bike/missing.png"));
    // Both ends are checked: one past the last record and a negative index give null.
    EXPECT_EQ(loader->getRubeImageInfoAt(2), nullptr);
    EXPECT_EQ(loader->getRubeImageInfoAt(-1), nullptr);

    const RUBEImageInfo* wheel = loader->getRubeImageInfoAt(0);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->name, "wheelImage");
    ASSERT_NE(wheel->sprite, nullptr);
    EXPECT_EQ(wheel->sprite->getParent(), loader.get());
    // The render order 3.7 is cut down to 3, not rounded to 4.
    EXPECT_EQ(wheel->sprite->getLocalZOrder(), 3);
    // 2 m tall on a 16 px texture: 2 / 16 * 32.
    EXPECT_FLOAT_EQ(wheel->sprite->getScale(), 4.0f);
    EXPECT_TRUE(wheel->sprite->isFlippedX());
    EXPECT_EQ(wheel->sprite->getColor(), eng::Color3B(255, 128, 0));
    // The fourth tint number is the opacity; the first three make the colour.
    EXPECT_EQ(wheel->sprite->getOpacity(), 200);
    // Body at (1, 2), angle 0.5; the picture's centre 0.5 m along the body's x.
    const float a = 0.5f;
    // The offset turns with the body before it is added: x is (0.439 + 1) * 32, about 46.0, and y
    // is (0.240 + 2) * 32, about 71.7.
    EXPECT_NEAR(wheel->sprite->getPositionX(), (std::cos(a) * 0.5f + 1.0f) * 32.0f, 1e-3f);
    EXPECT_NEAR(wheel->sprite->getPositionY(), (std::sin(a) * 0.5f + 2.0f) * 32.0f, 1e-3f);
    // Box2D angles are radians and run anticlockwise, sprite rotation is degrees and runs
    // clockwise, hence the minus: -(0.25 + 0.5) rad is about -43 degrees.
    EXPECT_NEAR(wheel->sprite->getRotation(), (-0.25f - a) * 57.29578f, 1e-3f);

    EXPECT_EQ(loader->getFirstChild(), wheel->sprite);
    EXPECT_EQ(loader->getFirstChildPosition(), wheel->sprite->getPosition());

    // Sprites keep following as the bodies move.
    b2Body* frameBody = loader->getRubeImageInfoAt(1)->body;
    frameBody->SetTransform(b2Vec2(10.0f, -1.0f), 0.0f);
    // No step is run, so the sprites move only through this call. The frame's centre is 0, which
    // puts its sprite right on the body: 10 * 32 = 320 and -1 * 32 = -32.
    loader->setImagePositionsFromPhysicsBodies();
    EXPECT_EQ(loader->getRubeImageInfoAt(1)->sprite->getPosition(), eng::Vec2(320.0f, -32.0f));
    EXPECT_TRUE(loader->contains(frameBody));
    EXPECT_TRUE(loader->contains(loader->getJoints()[0]));
}

TEST_F(RUBELoaderTest, FilterLeavesOtherImagesWithoutSprites) {
    b2dJson json;
    std::string error;
    // Read straight into the world, so that the loader runs only its second stage, the one that
    // takes a filter.
    ASSERT_NE(json.readFromString(kScene, error, &world), nullptr) << error;
    // Of the three images only the first has "wheel" in its name or its file.
    loader->afterLoadProcessing(&json, "wheel");
    ASSERT_EQ(loader->getImageInfoCount(), 1);
    EXPECT_EQ(loader->getRubeImageInfoAt(0)->name, "wheelImage");
    EXPECT_EQ(world.GetBodyCount(), 2);  // the frame's body is there all the same
}

TEST_F(RUBELoaderTest, TwoLoadsShareOneObject) {
    b2dJson first;
    b2dJson second;
    loader->loadRUBEFile(&world, "templates/bike.json", &first);
    // The second load adds to the first: 2 + 2 bodies, 1 + 1 joints and 2 + 2 images, the missing
    // picture being left out each time.
    loader->loadRUBEContents(&world, kScene, &second);
    EXPECT_EQ(loader->getBodies().size(), 4u);
    EXPECT_EQ(loader->getJoints().size(), 2u);
    EXPECT_EQ(loader->getImageInfoCount(), 4);
    // One loader object read twice does not count its first file again.
    loader->loadRUBEContents(&world, "{}", &second);
    EXPECT_EQ(loader->getBodies().size(), 4u);
}

TEST_F(RUBELoaderTest, BadFilesLoadNothing) {
    // A null text means the file is never written. The other two exist but cannot be used: one
    // breaks off halfway, and one is valid JSON with an array where an object is needed.
    const char* cases[][2] = {
        {"templates/none.json", nullptr},
        {"templates/truncated.json", "{\"body\": [{\"name\": \"x\", "},
        {"templates/array.json", "[1, 2, 3]"},
    };
    for (const auto& c : cases) {
        if (c[1]) writeAsset(c[0], c[1]);
        b2dJson json;
        // A new loader for each case, so the empty lists belong to this file alone.
        eng::RefPtr<RUBELoader> fresh(RUBELoader::create());
        fresh->loadRUBEFile(&world, c[0], &json);
        EXPECT_TRUE(fresh->getBodies().empty()) << c[0];
        EXPECT_EQ(fresh->getImageInfoCount(), 0) << c[0];
        EXPECT_TRUE(logged(c[1] ? "scene not loaded" : "not found")) << c[0];
    }
    // A failed load must not leave half a scene behind in the shared world.
    EXPECT_EQ(world.GetBodyCount(), 0);
}

TEST_F(RUBELoaderTest, ReplaceBodyAtIndex) {
    b2dJson json;
    loader->loadRUBEFile(&world, "templates/bike.json", &json);
    b2Body* wheel = loader->getRubeImageInfoAt(0)->body;
    // Makes the wheel the loader's own body too, so the test sees both places change on
    // replacement.
    loader->setBody(wheel);

    b2BodyDef def;
    def.position.Set(5.0f, 5.0f);
    // A third body with no fixture; it brings the count to 3 before anything is replaced.
    b2Body* replacement = world.CreateBody(&def);
    loader->b2ReplacebodyAt(replacement, 7);  // past the end: nothing happens
    EXPECT_EQ(loader->getBody(), wheel);
    EXPECT_EQ(world.GetBodyCount(), 3);

    // The index picks an image record. The old body is destroyed, 3 - 1 = 2, and Box2D destroys
    // the joints of a body along with it.
    loader->b2ReplacebodyAt(replacement, 0);
    EXPECT_EQ(loader->getBody(), replacement);
    EXPECT_EQ(loader->getRubeImageInfoAt(0)->body, replacement);
    EXPECT_EQ(world.GetBodyCount(), 2);  // the wheel went, with its joint
    EXPECT_EQ(world.GetJointCount(), 0);
}

TEST_F(RUBELoaderTest, SingleImageAndDestructionLeaveBodiesInTheWorld) {
    b2dJson json;
    std::string error;
    ASSERT_NE(json.readFromString(kScene, error, &world), nullptr) << error;
    b2dJsonImage* frame = json.getImageByName("frameImage");
    ASSERT_NE(frame, nullptr);
    // The image's body becomes the loader's own, and just this one record is made.
    loader->initSingleImage(frame);
    EXPECT_EQ(loader->getBody(), frame->body);
    ASSERT_EQ(loader->getImageInfoCount(), 1);

    // Keeps the sprite alive after its parent is gone, so that its parent pointer can still be
    // read.
    eng::RefPtr<eng::Sprite> sprite(loader->getRubeImageInfoAt(0)->sprite);
    loader.reset();
    // The loader was autoreleased on creation, so the pool may still hold it after our reference
    // is dropped. Clearing the pool lets it be destroyed here and not later.
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(world.GetBodyCount(), 2);
}

}  // namespace
