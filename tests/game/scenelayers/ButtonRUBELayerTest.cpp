/*
 * Drives a screen of touch buttons end to end. Each fixture test writes a small scene and its
 * pictures as assets, loads them through TestScreen, and turns points in metres into screen
 * touches. Those touches usually go straight to the layer's handlers, and one test sends them
 * through the dispatcher instead. Results are read from the play and quit counters, the button
 * records and their sprites, and the recorded sounds. Assets must be written before a screen is
 * created, because creation loads the scene. A last test checks the search for a body's images
 * without any screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneLayerFixture.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/scene/ButtonRUBELayer.h"
#include "rube/b2dJsonImage.h"

namespace {

// A screen with two actions; it registers them before its scene loads.
class TestScreen : public ButtonRUBELayer {
public:
    // The scene loads inside init, after the constructor has stored the file name and the actions.
    // On failure the screen is deleted here and null returned; otherwise the autorelease pool
    // takes it, so tests use the pointer without deleting it.
    static TestScreen* create(const std::string& file) {
        auto* screen = new TestScreen(file);
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }
    void onPlay() { ++plays; }
    void onQuit() { ++quits; }
    int plays = 0;
    int quits = 0;
    bool presses = true;
    bool onDown = false;
    bool allowButtonPresses() override { return presses; }
    bool actOnTouchDown() override { return onDown; }

private:
    // The file name has to be set here because create calls init next. onNothing is deliberately
    // absent from the registered names: the ghost button depends on that.
    explicit TestScreen(const std::string& file) {
        filename = file;
        registerSelector("onPlay", &TestScreen::onPlay);
        registerSelector("onQuit", &TestScreen::onQuit);
    }
};

// Builds one rectangular fixture, its corners anticlockwise from the bottom left. The fixture
// object stays open after the polygon so that custom properties can follow, and the last brace
// closes it. props holds bare JSON objects joined by commas; the brackets are added here.
std::string box(float hw, float hh, const std::string& props = "") {
    std::string s = R"({"polygon": {"vertices": {"x": [)" + std::to_string(-hw) + "," +
                    std::to_string(hw) + "," + std::to_string(hw) + "," + std::to_string(-hw) +
                    R"(], "y": [)" + std::to_string(-hh) + "," + std::to_string(-hh) + "," +
                    std::to_string(hh) + "," + std::to_string(hh) + "]}}";
    if (!props.empty()) s += R"(, "customProperties": [)" + props + "]";
    return s + "}";
}

// The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
std::string action(const std::string& name) {
    return R"({"name": "onTouchEnd", "string": ")" + name + R"("})";
}

// play at (0, 3) and quit at (2, 3), each 1 x 1 m with a picture; "ghost" at
// (-2, 3) names an unregistered action and has a hover picture; "plain" at
// (0, 1) has no action.
std::string buttonScene() {
    // Images name their body by its index in the body array, so reordering the bodies would put
    // pictures on the wrong buttons. The hover picture has body -1, meaning none, and is tied to
    // its button only by its name, ghost plus _hover.
    return std::string(R"({"gravity": 0, "body": [)") +
           R"({"name": "play", "type": 0, "position": {"x": 0, "y": 3}, "fixture": [)" +
           box(0.5f, 0.5f, action("onPlay")) + "]}," +
           R"({"name": "quit", "type": 0, "position": {"x": 2, "y": 3}, "fixture": [)" +
           box(0.5f, 0.5f, action("onQuit")) + "]}," +
           R"({"name": "ghost", "type": 0, "position": {"x": -2, "y": 3}, "fixture": [)" +
           box(0.5f, 0.5f, action("onNothing")) + "]}," +
           R"({"name": "plain", "type": 0, "position": {"x": 0, "y": 1}, "fixture": [)" +
           box(0.5f, 0.5f, action("")) + "]}" +
           R"(], "image": [)" +
           R"({"name": "play", "file": "btn.png", "body": 0, "center": 0, "scale": 1},)" +
           R"({"name": "quit", "file": "btn.png", "body": 1, "center": 0, "scale": 1},)" +
           R"({"name": "ghost", "file": "btn.png", "body": 2, "center": 0, "scale": 1},)" +
           R"({"name": "ghost_hover", "file": "hover.png", "body": -1, "center": {"x": 9, "y": 9},)"
           R"( "scale": 1, "colorTint": [10, 20, 30, 40]})" +
           "]}";
}

class ButtonRUBELayerTest : public SceneLayerFixture {
protected:
    // The two pictures differ in width, 64 against 32, so a test can tell from the sprite's size
    // which one is showing.
    void SetUp() override {
        SceneLayerFixture::SetUp();
        writePicture("btn.png", 64, 64);
        writePicture("hover.png", 32, 64);
        writeAsset("buttons.json", buttonScene());
    }
    // Uses EXPECT because gtest's ASSERT macros work only in functions that return void.
    TestScreen* screen() {
        TestScreen* s = TestScreen::create("buttons.json");
        EXPECT_NE(s, nullptr);
        EXPECT_NE(s->getWorld(), nullptr);
        return s;
    }
    // Looks a button up the way a touch would, from screen point to fixture to button record, but
    // never hands the probe to the layer, so nothing gets pressed. Finger 9 keeps the probe apart
    // from fingers 0 and 1, which the tests press with. Gives null where the fixture is no button.
    _buttonInfo* buttonAt(TestScreen* s, b2Vec2 p) {
        eng::Touch* probe = finger(9, s->worldToScreen(p));
        return s->getButtonInfo(s->getTouchedFixture(probe));
    }
    void press(TestScreen* s, int id, b2Vec2 p) {
        s->onTouchesBegan({finger(id, s->worldToScreen(p))}, nullptr);
    }
    // Moves the touch that press made and passes the same object on, so the layer sees the finger
    // it already knows. The id must have been pressed first.
    void slide(TestScreen* s, int id, b2Vec2 p) {
        moveFinger(id, s->worldToScreen(p));
        s->onTouchesMoved({touchOf(id)}, nullptr);
    }
    // Releases the finger wherever it last was; a test chooses the release point with slide.
    void lift(TestScreen* s, int id) { s->onTouchesEnded({touchOf(id)}, nullptr); }
    eng::Touch* touchOf(int id) { return lastFingers[id]; }
    // Hides the base version in order to remember the touch, which slide, lift and the cancel test
    // need to find again by id.
    eng::Touch* finger(int id, const eng::Vec2& p) {
        lastFingers[id] = SceneLayerFixture::finger(id, p);
        return lastFingers[id];
    }

    // Indexed by finger id, so ids run from 0 to 9. An entry is null until that finger is first
    // made, and a new press with the same id replaces it.
    eng::Touch* lastFingers[10] = {};
};

TEST_F(ButtonRUBELayerTest, LayoutFitsTheShorterSideAndCentresTheWorld) {
    TestScreen* s = screen();
    // The window's height spans 6.4 m of the world, which fixes the number of points per metre.
    EXPECT_FLOAT_EQ(s->getScale(), kHeight / 6.4f);
    EXPECT_FLOAT_EQ(s->getPositionX(), kWidth * 0.5f);
    EXPECT_FLOAT_EQ(s->getPositionY(), 0.f);
    // World (0, 0) is the middle of the bottom edge.
    eng::Vec2 p = s->worldToScreen(b2Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(p.x, kWidth * 0.5f);
    // Layer y runs up but view y runs down, so layer y 0 comes out as the full height.
    EXPECT_FLOAT_EQ(p.y, kHeight);
}

TEST_F(ButtonRUBELayerTest, ButtonsFromActionsAndHoverPictures) {
    TestScreen* s = screen();
    // play, quit and ghost (hover picture); plain has neither.
    EXPECT_EQ(s->getButtons().size(), 3u);
    EXPECT_EQ(buttonAt(s, b2Vec2(0.f, 1.f)), nullptr);
    _buttonInfo* ghost = buttonAt(s, b2Vec2(-2.f, 3.f));
    ASSERT_NE(ghost, nullptr);
    // An action nobody registered leaves the selector empty but keeps its name and is logged. The
    // ghost still counts as a button because it has a hover picture.
    EXPECT_FALSE(ghost->selector);
    EXPECT_EQ(ghost->onTouchEndName, "onNothing");
    EXPECT_EQ(ghost->hoverFile, "hover.png");
    EXPECT_EQ(ghost->hoverTint[3], 40);
    EXPECT_TRUE(logged("onNothing"));
}

TEST_F(ButtonRUBELayerTest, ReleaseInsideFiresOnceWithAClick) {
    TestScreen* s = screen();
    _buttonInfo* play = buttonAt(s, b2Vec2(0.f, 3.f));
    ASSERT_NE(play, nullptr);

    press(s, 0, b2Vec2(0.1f, 3.1f));
    EXPECT_TRUE(play->highlighted);
    EXPECT_EQ(play->sprite->getColor().r, 128);  // no hover picture: greyed
    EXPECT_EQ(s->plays, 0);
    // Still inside: play covers x from -0.5 to 0.5 and y from 2.5 to 3.5.
    slide(s, 0, b2Vec2(0.3f, 2.8f));
    EXPECT_TRUE(play->highlighted);
    lift(s, 0);

    EXPECT_EQ(s->plays, 1);
    EXPECT_EQ(s->quits, 0);
    EXPECT_FALSE(play->highlighted);
    EXPECT_EQ(play->sprite->getColor().r, 255);
    EXPECT_EQ(audio->effectPlayCount("sounds/click.mp3"), 1);
    EXPECT_TRUE(audio->isPreloaded("sounds/click.mp3"));
    EXPECT_EQ(s->getPressedButton(), nullptr);
}

TEST_F(ButtonRUBELayerTest, SlidingOffCancelsAndSlidingBackRearms) {
    TestScreen* s = screen();
    _buttonInfo* play = buttonAt(s, b2Vec2(0.f, 3.f));

    press(s, 0, b2Vec2(0.f, 3.f));
    // Well clear of the button, whose top edge is at y 3.5.
    slide(s, 0, b2Vec2(0.f, 5.f));
    EXPECT_FALSE(play->highlighted);
    slide(s, 0, b2Vec2(2.f, 3.f));  // over another button: still not this one
    EXPECT_FALSE(play->highlighted);
    EXPECT_FALSE(buttonAt(s, b2Vec2(2.f, 3.f))->highlighted);
    // The finger lifts over quit, yet quit does not fire either: a release only counts for the
    // button where the press began.
    lift(s, 0);
    EXPECT_EQ(s->plays, 0);
    EXPECT_EQ(s->quits, 0);
    EXPECT_FALSE(play->highlighted);
    EXPECT_EQ(audio->effectPlayCount(), 0);

    press(s, 0, b2Vec2(0.f, 3.f));
    // Half a metre past play's left edge at -0.5 and short of ghost, which starts at -1.5, so the
    // finger is over no button.
    slide(s, 0, b2Vec2(-1.f, 3.f));
    EXPECT_FALSE(play->highlighted);
    slide(s, 0, b2Vec2(0.2f, 3.f));
    EXPECT_TRUE(play->highlighted);
    lift(s, 0);
    EXPECT_EQ(s->plays, 1);
}

TEST_F(ButtonRUBELayerTest, ASecondFingerPressesNothingElse) {
    TestScreen* s = screen();
    _buttonInfo* play = buttonAt(s, b2Vec2(0.f, 3.f));
    _buttonInfo* quit = buttonAt(s, b2Vec2(2.f, 3.f));

    press(s, 0, b2Vec2(0.f, 3.f));
    press(s, 1, b2Vec2(2.f, 3.f));
    EXPECT_TRUE(play->highlighted);
    EXPECT_FALSE(quit->highlighted);
    EXPECT_EQ(s->getPressedButton(), play);

    // Finger 1 does not hold the press, so lifting it neither fires anything nor disturbs play.
    lift(s, 1);
    EXPECT_EQ(s->quits, 0);
    EXPECT_TRUE(play->highlighted);
    lift(s, 0);
    EXPECT_EQ(s->plays, 1);
    EXPECT_EQ(s->quits, 0);
}

TEST_F(ButtonRUBELayerTest, CancelledPressFiresNothing) {
    TestScreen* s = screen();
    press(s, 0, b2Vec2(0.f, 3.f));
    // The finger is still over the button here, so only the kind of event separates this from a
    // release that fires.
    s->onTouchesCancelled({touchOf(0)}, nullptr);
    EXPECT_EQ(s->plays, 0);
    EXPECT_EQ(s->getPressedButton(), nullptr);
    EXPECT_FALSE(buttonAt(s, b2Vec2(0.f, 3.f))->highlighted);
}

TEST_F(ButtonRUBELayerTest, HoverPictureSwapsInAndOut) {
    TestScreen* s = screen();
    _buttonInfo* ghost = buttonAt(s, b2Vec2(-2.f, 3.f));
    ASSERT_NE(ghost->sprite, nullptr);
    eng::Texture2D* normal = ghost->sprite->getTexture();

    press(s, 0, b2Vec2(-2.f, 3.f));
    EXPECT_NE(ghost->sprite->getTexture(), normal);
    // The sprite takes the size of the new picture, 32 wide, as well as its texture. The tint [10,
    // 20, 30, 40] supplies the colour, and its fourth number the opacity.
    EXPECT_FLOAT_EQ(ghost->sprite->getContentSize().width, 32.f);
    EXPECT_EQ(ghost->sprite->getColor().g, 20);
    EXPECT_EQ(ghost->sprite->getOpacity(), 40);
    lift(s, 0);
    // Releasing must restore texture, size and opacity together, or the button would keep part of
    // its hover look.
    EXPECT_EQ(ghost->sprite->getTexture(), normal);
    EXPECT_FLOAT_EQ(ghost->sprite->getContentSize().width, 64.f);
    EXPECT_EQ(ghost->sprite->getOpacity(), 255);
    EXPECT_EQ(audio->effectPlayCount(), 0);  // no action: silent
}

TEST_F(ButtonRUBELayerTest, SoundOffFiresSilently) {
    // Turning effects off silences the click only; the action below must still fire.
    eng::SettingsStore::getInstance()->setBoolForKey("fx", false);
    TestScreen* s = screen();
    press(s, 0, b2Vec2(2.f, 3.f));
    lift(s, 0);
    EXPECT_EQ(s->quits, 1);
    EXPECT_EQ(audio->effectPlayCount(), 0);
}

TEST_F(ButtonRUBELayerTest, InertButtonsAndFiringOnPress) {
    TestScreen* s = screen();
    _buttonInfo* play = buttonAt(s, b2Vec2(0.f, 3.f));
    // The screen's overrides return these fields, so flipping one changes the behaviour of a
    // screen that is already loaded.
    s->presses = false;
    press(s, 0, b2Vec2(0.f, 3.f));
    EXPECT_FALSE(play->highlighted);
    lift(s, 0);
    EXPECT_EQ(s->plays, 0);

    s->presses = true;
    s->onDown = true;
    press(s, 0, b2Vec2(0.f, 3.f));
    EXPECT_EQ(s->plays, 1);
    lift(s, 0);
    // The press has already fired the action, so the release must only clear the highlight; a
    // second count here would mean one tap acted twice.
    EXPECT_EQ(s->plays, 1);
    EXPECT_FALSE(play->highlighted);
}

TEST_F(ButtonRUBELayerTest, TouchesArriveThroughTheDispatcher) {
    TestScreen* s = screen();
    // The other tests call the handlers directly. Here the layer sits in a running scene and the
    // director completes one loop before any touch is sent, so delivery depends on the layer
    // listening to the dispatcher.
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(s);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop();

    eng::Vec2 p = s->worldToScreen(b2Vec2(0.f, 3.f));
    // The dispatcher takes arrays of ids and coordinates; a count of one with the addresses of
    // single values makes one touch.
    intptr_t id = 7;
    director->getEventDispatcher()->handleTouchesBegin(1, &id, &p.x, &p.y);
    director->getEventDispatcher()->handleTouchesEnd(1, &id, &p.x, &p.y);
    EXPECT_EQ(s->plays, 1);
}

// Alignment: ALIGN_* percentages on images, offset* on fixtures.
struct AlignCase {
    const char* what;
    // Both property strings are bare JSON objects joined by commas, and empty means none are
    // added.
    std::string imageProps;
    std::string fixtureProps;
    float spriteLeft;   // expected screen x of the sprite's left edge (points); NAN = unchanged
    float spriteRight;  // expected screen x of its right edge
};

TEST_F(ButtonRUBELayerTest, EdgeAlignment) {
    const float k = kHeight / 6.4f;
    const float w = 1.f * k;  // a 1 m square picture, in points
    // The layer's origin is at mid-screen, so the unaligned picture's left edge lies half a metre
    // to the right of it: 1 m for the body less half of the 1 m width.
    const float startLeft = kWidth * 0.5f + 1.f * k - w * 0.5f;  // body at x = 1 m
    // ALIGN_LEFT 0 leaves a gap of 4 points while ALIGN_RIGHT 0 touches the edge. ALIGN_RIGHT 10
    // puts the right edge at 90 percent of the width. Right beats left when both are given, and -1
    // or 101 changes nothing. Fixture offsets count 32 to the metre, so 32 leaves a gap of k
    // points.
    const AlignCase cases[] = {
        {"left 0", R"({"name": "ALIGN_LEFT", "float": 0})", "", 4.f, 4.f + w},
        {"right 0", R"({"name": "ALIGN_RIGHT", "float": 0})", "", kWidth - w, kWidth},
        {"right 10", R"({"name": "ALIGN_RIGHT", "float": 10})", "", kWidth * 0.9f - w, kWidth * 0.9f},
        {"right wins", R"({"name": "ALIGN_RIGHT", "float": 0}, {"name": "ALIGN_LEFT", "float": 0})", "",
         kWidth - w, kWidth},
        {"out of range", R"({"name": "ALIGN_RIGHT", "float": 101})", "", startLeft, startLeft + w},
        {"negative", R"({"name": "ALIGN_LEFT", "float": -1})", "", startLeft, startLeft + w},
        {"offsetRight 32", "", R"({"name": "offsetRight", "int": 32})", kWidth - w - k, kWidth - k},
        {"offsetLeft 32", "", R"({"name": "offsetLeft", "int": 32})", k, k + w},
    };
    for (const AlignCase& c : cases) {
        std::string fixture = box(0.5f, 0.5f, c.fixtureProps);
        std::string image = R"({"name": "b", "file": "btn.png", "body": 0, "center": 0, "scale": 1)";
        if (!c.imageProps.empty()) image += R"(, "customProperties": [)" + c.imageProps + "]";
        image += "}";
        // The same file is rewritten on each pass, so it must be written before the screen that
        // reads it is created.
        writeAsset("align.json", R"({"gravity": 0, "body": [{"name": "b", "type": 0, "position": )"
                                 R"({"x": 1, "y": 2}, "angle": 0.3, "fixture": [)" +
                                     fixture + R"(]}], "image": [)" + image + "]}");
        TestScreen* s = TestScreen::create("align.json");
        ASSERT_NE(s, nullptr);
        eng::Sprite* sprite = s->getSpriteWithImageName("b");
        ASSERT_NE(sprite, nullptr) << c.what;
        b2Vec2 centre(sprite->getPositionX(), sprite->getPositionY());
        float mid = s->worldToScreen(centre).x;
        // Edges are measured as the centre plus or minus half the picture's own width, so the
        // body's tilt of 0.3 rad does not widen them.
        EXPECT_NEAR(mid - w * 0.5f, c.spriteLeft, 0.01f) << c.what;
        EXPECT_NEAR(mid + w * 0.5f, c.spriteRight, 0.01f) << c.what;
        // Aligning to a side must leave the height alone, so y stays at the body's 2 m.
        EXPECT_NEAR(centre.y, 2.f, 1e-5f) << c.what;
    }
}

TEST_F(ButtonRUBELayerTest, ButtonPictureIsTheOneOverItsFixture) {
    // One body, two pictures; a polygon fixture under the second, a circle
    // fixture elsewhere.
    writeAsset("two.json", std::string(R"({"gravity": 0, "body": [{"name": "pair", "type": 0, )") +
                               R"("position": {"x": 0, "y": 3}, "fixture": [)" +
                               R"({"polygon": {"vertices": {"x": [1.5, 2.5, 2.5, 1.5], "y": [-0.5, -0.5, 0.5, 0.5]}},)"
                               R"( "customProperties": [{"name": "onTouchEnd", "string": "onQuit"}]},)"
                               R"({"circle": {"radius": 0.5, "center": {"x": -2, "y": 0}},)"
                               R"( "customProperties": [{"name": "onTouchEnd", "string": "onPlay"}]}]}],)"
                               R"( "image": [)"
                               R"({"name": "left", "file": "btn.png", "body": 0, "center": {"x": -2, "y": 0}, "scale": 1},)"
                               R"({"name": "right", "file": "hover.png", "body": 0, "center": {"x": 2, "y": 0}, "scale": 1}]})");
    // With the body at (0, 3), the polygon spans x 1.5 to 2.5 around the picture named right,
    // centred at (2, 3). That picture is listed second, so simply taking the first would give quit
    // the wrong one.
    TestScreen* s = TestScreen::create("two.json");
    ASSERT_EQ(s->getButtons().size(), 2u);
    _buttonInfo* quit = buttonAt(s, b2Vec2(2.f, 3.f));
    _buttonInfo* play = buttonAt(s, b2Vec2(-2.f, 3.f));
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(quit->normalFile, "hover.png");
    EXPECT_EQ(quit->sprite, s->getSpriteWithImageName("right"));
    EXPECT_EQ(play->normalFile, "btn.png");  // circles take the first picture
}

TEST_F(ButtonRUBELayerTest, ReloadFindsButtonsAgain) {
    TestScreen* s = screen();
    press(s, 0, b2Vec2(0.f, 3.f));
    // Reloads while the finger is still down. The button records are rebuilt, so the press has to
    // be forgotten, and the later lift of that same touch must not fire.
    s->loadWorld();
    EXPECT_EQ(s->getButtons().size(), 3u);
    EXPECT_EQ(s->getPressedButton(), nullptr);
    lift(s, 0);
    EXPECT_EQ(s->plays, 0);
}

TEST(GetAllImagesOnBody, AppendsInOrderAndCounts) {
    b2dJsonImage a, b, c;
    b2World world(b2Vec2(0.f, 0.f));
    b2BodyDef def;
    b2Body* one = world.CreateBody(&def);
    a.body = one;
    c.body = one;
    std::vector<b2dJsonImage*> all{&a, &b, &c};
    std::vector<b2dJsonImage*> found{&b};
    // The result is the vector's whole size, not the number added: b was already there, and a and
    // c make 3.
    EXPECT_EQ(getAllImagesOnBody(all, one, found), 3);
    EXPECT_EQ(found[1], &a);
    EXPECT_EQ(found[2], &c);
    std::vector<b2dJsonImage*> none;
    // b was never given a body, so searching for null matches it alone.
    EXPECT_EQ(getAllImagesOnBody(all, nullptr, none), 1);
}

}  // namespace
