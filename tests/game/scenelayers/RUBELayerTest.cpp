/*
 * Checks a scene layer that loads bodies and pictures from JSON: mapping points between screen and
 * world, dragging bodies, pinching, keeping sprites on their bodies, reloading, and coping with
 * files that will not load. TestLayer supplies the file and camera through overrides, and creating
 * it loads the scene, so assets are written first. Touches are handed directly to the layer's
 * handlers, and the same touch object must be used from begin to end of a gesture. Nothing moves
 * by itself: tests call update to step the world and refresh the sprites.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SceneLayerFixture.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/Touch.h"
#include "engine/ui/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/scene/RUBELayer.h"

namespace {

// A plain scene layer with the camera and file chosen by the test.
class TestLayer : public RUBELayer {
public:
    // The overrides are read while init loads the scene, which is why the constructor stores their
    // values first. A scene that cannot be loaded does not make this fail: the layer comes back
    // without a world.
    static TestLayer* create(const std::string& file, eng::Vec2 offset, float scale,
                             bool opacityFromRube = false) {
        auto* layer = new TestLayer(file, offset, scale, opacityFromRube);
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    std::string getFilename() override { return _file; }
    // The offset is the screen position of the world's origin, in points from the bottom left, and
    // the scale is points per metre.
    eng::Vec2 initialWorldOffset() override { return _offset; }
    float initialWorldScale() override { return _scale; }
    bool canSetSpriteOpacityFromRube() override { return _opacityFromRube; }

    int touchBeganHooks = 0;
    // Counts the touches that reached this hook; the tests expect one for a grabbed dynamic body
    // and none for static or kinematic bodies or empty space.
    void b2_OnTouchBegan(eng::Touch*, b2Body*) override { ++touchBeganHooks; }

private:
    TestLayer(std::string file, eng::Vec2 offset, float scale, bool opacityFromRube)
        : _file(std::move(file)), _offset(offset), _scale(scale), _opacityFromRube(opacityFromRube) {}
    std::string _file;
    eng::Vec2 _offset;
    float _scale;
    bool _opacityFromRube;
};

// No gravity; a static slab at the origin, a dynamic ball at (2, 3), a
// kinematic box at (-2, 3); a picture on the ball and one fixed in the world.
const char* const kScene = R"({
  "gravity": 0,
  "body": [
    {"name": "ground", "type": 0, "position": 0,
     "fixture": [{"polygon": {"vertices": {"x": [-5, 5, 5, -5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]},
    {"name": "ball", "type": 2, "position": {"x": 2, "y": 3},
     "fixture": [{"density": 1, "circle": {"radius": 0.5, "center": 0}}]},
    {"name": "lift", "type": 1, "position": {"x": -2, "y": 3},
     "fixture": [{"polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]}
  ],
  "image": [
    {"name": "ballpic", "file": "pic.png", "body": 1, "center": {"x": 0.5, "y": 0},
     "scale": 1, "opacity": 0.5, "colorTint": [255, 200, 100, 128], "renderOrder": 3},
    {"name": "sky", "file": "pic.png", "body": -1, "center": {"x": -3, "y": 4}, "angle": 0.5,
     "scale": 2},
    {"name": "broken", "file": "missing.png", "body": -1, "center": 0, "scale": 1}
  ]
})";

// Degrees per radian. Sprite rotation is in clockwise degrees while body angles are anticlockwise
// radians, so the expected rotations are negated.
constexpr float kDeg = 57.29578f;

class RUBELayerTest : public SceneLayerFixture {
protected:
    // The picture is twice as wide as it is high, so scaling by the wrong side would show.
    // missing.png is left unwritten because one image in the scene has to fail to load.
    void SetUp() override {
        SceneLayerFixture::SetUp();
        writePicture("pic.png", 64, 32);
        writeAsset("scene.json", kScene);
    }
    // Camera used by most tests: origin at the middle, 50 points per metre.
    TestLayer* makeLayer(bool opacityFromRube = false) {
        return TestLayer::create("scene.json", eng::Vec2(480.f, 270.f), 50.f, opacityFromRube);
    }
    // The scene has one body of each type (besides the joint anchor).
    b2Body* body(TestLayer* layer, const std::string& name) {
        // Bodies are found by type, not by name: ball is the dynamic one, lift the kinematic one,
        // and any other name gives the static one. Adding a second body of some type to the scene
        // would make this ambiguous.
        b2BodyType type = name == "ball" ? b2_dynamicBody
                        : name == "lift" ? b2_kinematicBody : b2_staticBody;
        // The joint anchor is static too and has to be skipped, or it could be returned as the
        // ground. The pointer is good only until the next reload, so look the body up again
        // afterwards.
        for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == type && b != layer->getMouseJointGroundBody()) return b;
        return nullptr;
    }
};

TEST_F(RUBELayerTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        eng::Vec2 offset;
        float scale;
        b2Vec2 world;
    };
    const Case cases[] = {
        {{0.f, 0.f}, 1.f, {0.f, 0.f}},
        {{100.f, 50.f}, 20.f, {2.f, 3.f}},
        {{480.f, 0.f}, 84.375f, {-5.5f, 6.4f}},
        {{-300.f, 900.f}, 0.25f, {1234.f, -77.f}},
    };
    for (const Case& c : cases) {
        TestLayer* layer = TestLayer::create("scene.json", c.offset, c.scale);
        ASSERT_NE(layer, nullptr);
        eng::Vec2 s = layer->worldToScreen(c.world);
        b2Vec2 back = layer->screenToWorld(s);
        // The tolerance grows with the coordinate to allow for float rounding: 1234 may be off by
        // 1.234, while values up to 1 get 0.001.
        EXPECT_NEAR(back.x, c.world.x, 1e-3f * std::max(1.f, std::fabs(c.world.x)));
        EXPECT_NEAR(back.y, c.world.y, 1e-3f * std::max(1.f, std::fabs(c.world.y)));
    }
    // View y runs down from the top of the window.
    TestLayer* layer = TestLayer::create("scene.json", eng::Vec2(100.f, 50.f), 20.f);
    eng::Vec2 s = layer->worldToScreen(b2Vec2(2.f, 3.f));
    // 100 + 2 * 20 = 140 across. Upwards, 50 + 3 * 20 = 110 from the bottom, which is then taken
    // from the height.
    EXPECT_FLOAT_EQ(s.x, 140.f);
    EXPECT_FLOAT_EQ(s.y, kHeight - 110.f);
}

TEST_F(RUBELayerTest, MouseJointDragsADynamicBody) {
    TestLayer* layer = makeLayer();
    ASSERT_NE(layer->getWorld(), nullptr);
    b2Body* ball = body(layer, "ball");
    ASSERT_NE(ball, nullptr);

    eng::Touch* t = finger(0, layer->worldToScreen(b2Vec2(2.f, 3.f)));
    layer->onTouchesBegan({t}, nullptr);
    ASSERT_NE(layer->getMouseJoint(), nullptr);
    EXPECT_EQ(layer->getMouseJointTouch(), t);
    EXPECT_EQ(layer->touchBeganHooks, 1);

    moveFinger(0, layer->worldToScreen(b2Vec2(4.f, 1.f)));
    layer->onTouchesMoved({t}, nullptr);
    // The move only sets the joint's target; the ball travels while the world steps. The joint
    // pulls like a spring, so it gets two seconds and a tolerance of 0.2 m.
    for (int i = 0; i < 120; ++i) layer->update(1.f / 60.f);
    EXPECT_NEAR(ball->GetPosition().x, 4.f, 0.2f);
    EXPECT_NEAR(ball->GetPosition().y, 1.f, 0.2f);

    layer->onTouchesEnded({t}, nullptr);
    EXPECT_EQ(layer->getMouseJoint(), nullptr);
    EXPECT_EQ(layer->getWorld()->GetJointCount(), 0);
}

TEST_F(RUBELayerTest, OnlyOneJointAndOnlyOnDynamicBodies) {
    TestLayer* layer = makeLayer();
    // In turn, a point on the static slab, one on the kinematic box and one in empty space.
    for (b2Vec2 p : {b2Vec2(0.f, 0.f), b2Vec2(-2.f, 3.f), b2Vec2(8.f, 8.f)}) {
        eng::Touch* t = finger(0, layer->worldToScreen(p));
        layer->onTouchesBegan({t}, nullptr);
        EXPECT_EQ(layer->getMouseJoint(), nullptr) << p.x << "," << p.y;
        layer->onTouchesEnded({t}, nullptr);
    }
    EXPECT_EQ(layer->touchBeganHooks, 0);

    eng::Touch* first = finger(0, layer->worldToScreen(b2Vec2(2.f, 3.f)));
    layer->onTouchesBegan({first}, nullptr);
    b2MouseJoint* joint = layer->getMouseJoint();
    ASSERT_NE(joint, nullptr);
    // Still within the ball's radius of 0.5, so this finger could grab it if no joint existed.
    eng::Touch* second = finger(1, layer->worldToScreen(b2Vec2(2.1f, 3.f)));
    layer->onTouchesBegan({second}, nullptr);
    EXPECT_EQ(layer->getMouseJoint(), joint);
    EXPECT_EQ(layer->getWorld()->GetJointCount(), 1);
    // The other finger lifting keeps the drag.
    layer->onTouchesEnded({second}, nullptr);
    EXPECT_EQ(layer->getMouseJoint(), joint);
    // A cancelled touch must end the drag just as a lifted one does, or the joint would go on
    // pulling.
    layer->onTouchesCancelled({first}, nullptr);
    EXPECT_EQ(layer->getMouseJoint(), nullptr);
}

TEST_F(RUBELayerTest, PinchZoomKeepsTheWorldPointUnderTheFingers) {
    TestLayer* layer = makeLayer();
    // Chosen away from the layer's origin at (480, 270), where zooming without moving the layer
    // would show. The point 20 points to the right of the origin is 0.4 m at scale 50 but would be
    // about 0.27 m at 75.
    const eng::Vec2 centre(500.f, 200.f);
    b2Vec2 under = layer->screenToWorld(centre);

    eng::Touch* a = finger(0, centre + eng::Vec2(-80.f, 0.f));
    eng::Touch* b = finger(1, centre + eng::Vec2(80.f, 0.f));
    // The gap grows from 160 to 240 points, a factor of 1.5, which takes the scale from 50 to 75.
    // The midpoint stays put.
    moveFinger(0, centre + eng::Vec2(-120.f, 0.f));
    moveFinger(1, centre + eng::Vec2(120.f, 0.f));
    layer->onTouchesMoved({a, b}, nullptr);

    EXPECT_FLOAT_EQ(layer->getScale(), 75.f);
    b2Vec2 after = layer->screenToWorld(centre);
    EXPECT_NEAR(after.x, under.x, 1e-4f);
    EXPECT_NEAR(after.y, under.y, 1e-4f);
}

TEST_F(RUBELayerTest, CloseFingersPanWithoutZooming) {
    TestLayer* layer = makeLayer();
    eng::Touch* a = finger(0, eng::Vec2(480.f, 270.f));
    eng::Touch* b = finger(1, eng::Vec2(490.f, 270.f));  // exactly 10 apart
    moveFinger(0, eng::Vec2(500.f, 280.f));
    moveFinger(1, eng::Vec2(530.f, 280.f));  // would double the scale
    layer->onTouchesMoved({a, b}, nullptr);
    // With a starting gap of only 10 the change of gap is ignored, and what counts is the centre's
    // move from (485, 270) to (515, 280).
    EXPECT_FLOAT_EQ(layer->getScale(), 50.f);
    // Centre moved (+30, +10) in view points: y flips on the layer.
    EXPECT_FLOAT_EQ(layer->getPositionX(), 510.f);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 260.f);
}

TEST_F(RUBELayerTest, SpritesFollowTheirBodiesAndFixedOnesStay) {
    TestLayer* layer = makeLayer();
    ASSERT_EQ(layer->getImageInfos().size(), 2u);  // the missing picture is skipped
    EXPECT_EQ(layer->getRUBEImageInfoByName("broken"), nullptr);

    RUBEImageInfo* ballpic = layer->getRUBEImageInfoByName("ballpic");
    ASSERT_NE(ballpic, nullptr);
    // The image names its body by index 1, and the layer resolves that to the body's name.
    EXPECT_EQ(ballpic->bodyName, "ball");
    eng::Sprite* ballSprite = ballpic->sprite;
    eng::Sprite* sky = layer->getSpriteWithImageName("sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(layer->getAnySpriteOnBody(body(layer, "ball")), ballSprite);

    // Loaded: sized by height in metres, tint alpha as opacity, draw order.
    EXPECT_FLOAT_EQ(ballSprite->getScale(), 1.f / 32.f);
    // The tint's fourth number, 128, is used here, not the image's own opacity of 0.5.
    EXPECT_EQ(ballSprite->getOpacity(), 128);
    EXPECT_EQ(ballSprite->getColor().g, 200);
    EXPECT_EQ(ballSprite->getLocalZOrder(), 3);
    EXPECT_EQ(ballSprite->getParent(), layer);
    // The picture's centre is relative to its body: 2 + 0.5 across and 3 + 0 up.
    EXPECT_NEAR(ballSprite->getPositionX(), 2.5f, 1e-5f);
    EXPECT_NEAR(ballSprite->getPositionY(), 3.f, 1e-5f);

    b2Body* ball = body(layer, "ball");
    // A quarter turn carries the picture's offset from (0.5, 0) to (0, 0.5), so with the body at
    // (1, 1) the sprite belongs at (1, 1.5). It gets there only at the next update.
    ball->SetTransform(b2Vec2(1.f, 1.f), b2_pi * 0.5f);
    layer->update(1.f / 60.f);
    EXPECT_NEAR(ballSprite->getPositionX(), 1.f, 1e-4f);
    EXPECT_NEAR(ballSprite->getPositionY(), 1.5f, 1e-4f);
    EXPECT_NEAR(ballSprite->getRotation(), -90.f, 1e-3f);

    // Body -1 ties the picture to nothing, so updates leave it where the file put it.
    EXPECT_FLOAT_EQ(sky->getPositionX(), -3.f);
    EXPECT_FLOAT_EQ(sky->getPositionY(), 4.f);
    EXPECT_NEAR(sky->getRotation(), -0.5f * kDeg, 1e-4f);
}

TEST_F(RUBELayerTest, OpacityCanComeFromTheImage) {
    TestLayer* layer = makeLayer(true);
    // 0.5 * 255 = 127.5, cut down to 127. The tint would have given 128, so the two sources can be
    // told apart.
    EXPECT_EQ(layer->getSpriteWithImageName("ballpic")->getOpacity(), 127);
}

TEST_F(RUBELayerTest, ReloadReplacesWorldAndSprites) {
    TestLayer* layer = makeLayer();
    // Taken before the reload, to show that the old sprites are removed and not left beside the
    // new ones.
    const size_t children = layer->getChildrenCount();
    eng::Touch* t = finger(0, layer->worldToScreen(b2Vec2(2.f, 3.f)));
    layer->onTouchesBegan({t}, nullptr);
    ASSERT_NE(layer->getMouseJoint(), nullptr);

    // Reloads in mid-drag. The joint belongs to the old world, so the layer has to drop its
    // pointer along with that world.
    layer->loadWorld();
    ASSERT_NE(layer->getWorld(), nullptr);
    EXPECT_EQ(layer->getMouseJoint(), nullptr);
    EXPECT_EQ(layer->getImageInfos().size(), 2u);
    EXPECT_EQ(layer->getChildrenCount(), children);
    EXPECT_EQ(layer->getWorld()->GetBodyCount(), 4);  // three plus the joint anchor
    layer->onTouchesEnded({t}, nullptr);  // the old touch is no longer a drag
}

TEST_F(RUBELayerTest, MissingOrBrokenSceneLeavesTheLayerEmpty) {
    writeAsset("broken.json", "{ \"body\": [ {\"name\": ");
    writeAsset("array.json", "[1, 2, 3]");
    // The cases include a file that does not exist, JSON that breaks off, and valid JSON whose
    // root is an array where an object is needed.
    for (const char* file : {"nowhere.json", "broken.json", "array.json", ""}) {
        // Cleared on each pass so that every file has to produce its own message.
        logs.clear();
        TestLayer* layer = TestLayer::create(file, eng::Vec2(0.f, 0.f), 10.f);
        ASSERT_NE(layer, nullptr) << file;
        EXPECT_EQ(layer->getWorld(), nullptr) << file;
        EXPECT_EQ(layer->getMouseJointGroundBody(), nullptr) << file;
        EXPECT_EQ(layer->getChildrenCount(), 0u) << file;
        EXPECT_TRUE(logged("scene file")) << file;
        eng::Touch* t = finger(0, eng::Vec2(10.f, 10.f));
        // With no world loaded, touches and updates must pass through without effect, and looking
        // for a body must give null.
        layer->onTouchesBegan({t}, nullptr);
        layer->update(1.f / 60.f);
        layer->onTouchesEnded({t}, nullptr);
        EXPECT_EQ(layer->getBodyAtTouch(t), nullptr);
    }
}

}  // namespace

namespace {

TEST_F(RUBELayerTest, DebugMenuReloadsAndStops) {
    TestLayer* layer = makeLayer();
    eng::Node* menu = layer->setupMenuLayer();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(layer->getMenuLayer(), menu);
    EXPECT_FLOAT_EQ(menu->getPositionX(), kWidth * 0.5f);
    EXPECT_FLOAT_EQ(menu->getPositionY(), kHeight - 32.f);
    // The two items are fetched by index below, so the test is skipped when they could not be
    // made.
    if (menu->getChildrenCount() < 2) GTEST_SKIP() << "no system font for the text items";
    auto* reload = dynamic_cast<eng::MenuItem*>(menu->getChildren()[0]);
    auto* back = dynamic_cast<eng::MenuItem*>(menu->getChildren()[1]);
    ASSERT_NE(reload, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_LT(reload->getPositionX(), back->getPositionX());

    b2Body* ball = body(layer, "ball");
    // The speed marks the old ball. The scene gives the ball none, so finding zero after the
    // reload shows a new body; it is looked up again because the old pointer went with the old
    // world.
    ball->SetLinearVelocity(b2Vec2(1.f, 0.f));
    reload->activate();
    EXPECT_EQ(body(layer, "ball")->GetLinearVelocity().x, 0.f);  // a fresh world

    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // Checked first, so that the later false is known to come from the back item and not from a
    // layer that was never scheduled.
    EXPECT_TRUE(scheduler->isUpdateScheduled(layer));
    back->activate();
    EXPECT_FALSE(scheduler->isUpdateScheduled(layer));
}

}  // namespace
