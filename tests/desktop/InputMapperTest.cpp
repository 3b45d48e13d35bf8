/*
 * Feeds hand-made SDL events and parsed input scripts to an InputMapper and checks what reaches
 * the engine. Listeners on the shared event dispatcher turn touches, keys and tilt into short text
 * lines in a log, which take() hands over and empties, so a test compares exact sequences. The
 * fixture starts in a race, where keys and pad drive touches and tilt; menuScreen() swaps the race
 * for a menu, where they move the focus instead. Touches and keys come out while an event is
 * handled, whereas tilt and the repeat of a held pad direction need update(), called once per
 * frame. Director, navigator and device are singletons, so they are reset before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/InputMapper.h"
#include "desktop/InputScript.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Application.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using Log = std::vector<std::string>;

namespace {

// Counts the calls, so a test can tell one background switch from two.
class CountingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

// Fills in the key code but no scancode or modifiers. repeat marks the extra key-downs the system
// sends while a key is held.
SDL_Event key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Coordinates are in window units. which names the mouse; SDL sets it to SDL_TOUCH_MOUSEID on
// mouse events it makes up from a finger.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The event's button mask stays zero, so the mapper has to remember from the earlier button event
// whether a drag is going on.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here, unlike
// the mouse helpers.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(button);
    return e;
}

// value runs from -1 to 1 and is scaled to SDL's 16-bit range: 0.9 becomes 29490 and -1 becomes
// -32767.
SDL_Event padAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value * 32767.f);
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

// A running headless scene with a race in it (a layer whose keys are the
// game's controls); the dispatcher's fixed-priority listeners write
// "<phase> <touch id> <view x>,<view y>", "key <code> down|up" and "tilt <x>".
class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->resetForTests();
        nav()->reset();
        eng::Device::resetForTests();
        // The mapper sends no tilt while the accelerometer is off, so the tilt tests need this.
        eng::Device::setAccelerometerEnabled(true);
        scene = eng::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop();
        race = eng::Layer::create();
        scene->addChild(race);
        // This is what makes the screen count as a race: while a direct control is there, the keys
        // go to the game rather than to the focus.
        nav()->addDirectControl(race);

        auto* touches = eng::EventListenerTouchAllAtOnce::create();
        // Makes one touch callback per phase. Keeping the bare phase pointer is fine because the
        // callers pass string literals, which live as long as the program.
        auto rec = [this](const char* phase) {
            return [this, phase](const std::vector<eng::Touch*>& ts, eng::Event*) {
                for (eng::Touch* t : ts) {
                    char line[96];
                    // %g drops trailing zeros, so a position prints as 640,180 and the expected
                    // lines stay short.
                    std::snprintf(line, sizeof line, "%s %d %g,%g", phase, t->getID(),
                                  t->getLocationInView().x, t->getLocationInView().y);
                    log.push_back(line);
                }
            };
        };
        touches->onTouchesBegan = rec("down");
        touches->onTouchesMoved = rec("move");
        touches->onTouchesEnded = rec("up");
        touches->onTouchesCancelled = rec("cancel");
        dispatcher()->addEventListenerWithFixedPriority(touches, 1);

        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode k, eng::Event*) {
            log.push_back("key " + std::to_string(int(k)) + " down");
        };
        keys->onKeyReleased = [this](eng::KeyCode k, eng::Event*) {
            log.push_back("key " + std::to_string(int(k)) + " up");
        };
        dispatcher()->addEventListenerWithFixedPriority(keys, 2);

        dispatcher()->addEventListenerWithFixedPriority(
            eng::EventListenerAcceleration::create([this](eng::Acceleration* a, eng::Event*) {
                char line[32];
                std::snprintf(line, sizeof line, "tilt %g", a->x);
                log.push_back(line);
            }),
            3);
        mapper.setApplication(&app);
    }
    // The listeners hold a pointer to this fixture, so the engine is reset here, while log and
    // mapper still exist.
    void TearDown() override {
        director()->resetForTests();
        nav()->reset();
        eng::Device::resetForTests();
        eng::AutoreleasePool::getInstance().clear();
    }
    static eng::Director* director() { return eng::Director::getInstance(); }
    static eng::FocusNavigator* nav() { return eng::FocusNavigator::getInstance(); }
    // Leaves the race: a menu screen of two buttons "L" and "R" side by side,
    // each logging "press <name>".
    void menuScreen() {
        // Taking the race away hands the keys to the menus. The pointer is cleared because the
        // layer may be gone after this.
        race->removeFromParent();
        race = nullptr;
        eng::Menu* menu = eng::Menu::create();
        for (const char* name : {"L", "R"}) {
            eng::MenuItem* it = eng::MenuItem::create([this, name](eng::Ref*) { log.push_back(std::string("press ") + name); });
            it->setContentSize(eng::Size(100.f, 60.f));
            it->setName(name);
            // The menu tests count on this layout: the first key press shows the focus on R, and
            // Left then moves it to L.
            it->setPosition(name[0] == 'L' ? -150.f : 50.f, 0.f);  // R nearer the middle
            menu->addItem(it);
        }
        scene->addChild(menu);
    }
    // Gives the name of the focused button, or an empty string when the highlight is hidden or
    // nothing has the focus. The cast holds because the focus targets in these tests are menu
    // items, which are nodes.
    std::string focused() {
        eng::FocusSource* source = nullptr;
        eng::FocusTarget target;
        if (!nav()->isHighlightVisible() || !nav()->getFocus(source, target)) return "";
        return static_cast<const eng::Node*>(target.key)->getName();
    }
    static eng::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    // Must write the same form as the key listener in SetUp, or the comparisons fail.
    static std::string keyLine(eng::KeyCode k, const char* how) {
        return "key " + std::to_string(int(k)) + " " + how;
    }
    // Returns the lines logged since the last call and leaves the log empty, so a check doesn't
    // see events that an earlier one covered.
    Log take() {
        Log out;
        out.swap(log);
        return out;
    }

    Log log;
    eng::Scene* scene = nullptr;
    eng::Layer* race = nullptr;
    CountingApp app;
    // Bound to the dispatcher when the fixture is built, before SetUp resets the director. This
    // works as long as resetForTests() keeps the same dispatcher object.
    InputMapper mapper{*dispatcher()};
};

TEST_F(InputMapperTest, MouseIsOneTouchAndFingersAreMore) {
    mapper.handleEvent(mouseMotion(5, 5));  // no button: nothing
    mapper.handleEvent(mouseButton(true, 100, 50));
    // Engine touch ids are handed out from the lowest free one, not copied from SDL: the mouse has
    // 0, so fingers 4 and 9 become 1 and 2. The position is 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    mapper.handleEvent(finger(SDL_FINGERDOWN, 4, 0.5f, 0.25f));
    mapper.handleEvent(finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f));
    mapper.handleEvent(mouseButton(true, 7, 7, SDL_TOUCH_MOUSEID));  // SDL's echo of a finger
    mapper.handleEvent(mouseMotion(110, 60));
    mapper.handleEvent(finger(SDL_FINGERMOTION, 4, 0.5f, 0.5f));
    mapper.handleEvent(finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
    // The up line carries the release point 120,70, not the last move at 110,60.
    mapper.handleEvent(mouseButton(false, 120, 70));
    mapper.handleEvent(finger(SDL_FINGERUP, 9, 0.75f, 0.5f));
    EXPECT_EQ(take(), (Log{"down 0 100,50", "down 1 640,180", "down 2 960,360", "move 0 110,60",
                           "move 1 640,360", "up 1 640,360", "up 0 120,70", "up 2 960,360"}));
}

TEST_F(InputMapperTest, MousePointsScaleWhenTheWindowIsNotTheViewSize) {
    // Both axes halve here: 1280 * 1280 / 2560 = 640 and 720 * 720 / 1440 = 360.
    mapper.setWindowSize(2560.f, 1440.f);  // fullscreen over a 1280x720 layout
    mapper.handleEvent(mouseButton(true, 1280, 720));
    mapper.handleEvent(mouseButton(false, 2560, 0));
    EXPECT_EQ(take(), (Log{"down 0 640,360", "up 0 1280,0"}));
}

// A half of the screen has one touch however many keys hold it: it starts with the first key down
// and ends with the last key up. The touches sit at a quarter and three quarters of the 1280 width
// and at half the height, so 320,360 and 960,360.
TEST_F(InputMapperTest, ArrowAndLetterKeysHoldTouchesOnEachHalf) {
    mapper.handleEvent(key(SDLK_LEFT, true));
    mapper.handleEvent(key(SDLK_LEFT, true, true));  // auto-repeat: nothing
    mapper.handleEvent(key(SDLK_a, true));           // same half already held
    mapper.handleEvent(key(SDLK_d, true));
    mapper.handleEvent(key(SDLK_LEFT, false));       // A still holds the left half
    EXPECT_EQ(take(), (Log{"down 0 320,360", "down 1 960,360"}));
    mapper.handleEvent(key(SDLK_a, false));
    mapper.handleEvent(key(SDLK_d, false));
    mapper.handleEvent(key(SDLK_RIGHT, false));  // not held: nothing
    EXPECT_EQ(take(), (Log{"up 0 320,360", "up 1 960,360"}));
}

// Up adds 0.5 and S takes 0.5 away. The seven updates give nothing, 0.5, 0.5, 0 with both held,
// -0.5 with S alone, 0 once after the release, then nothing. Without that one zero the game would
// go on leaning.
TEST_F(InputMapperTest, TiltIsSentEachFrameWhileHeldThenOnceAtRest) {
    mapper.update();  // nothing held, nothing sent
    mapper.handleEvent(key(SDLK_UP, true));
    mapper.update();
    mapper.update();
    mapper.handleEvent(key(SDLK_s, true));  // both: level
    mapper.update();
    mapper.handleEvent(key(SDLK_UP, false));
    mapper.update();
    mapper.handleEvent(key(SDLK_s, false));
    mapper.update();
    mapper.update();
    EXPECT_EQ(take(), (Log{"tilt 0.5", "tilt 0.5", "tilt 0", "tilt -0.5", "tilt 0"}));

    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = 32767;
    mapper.handleEvent(stick);
    mapper.update();
    // 3000 / 32767 is about 0.09, which counts as rest, so the update sends one closing zero.
    stick.caxis.value = 3000;  // inside the dead zone
    mapper.handleEvent(stick);
    mapper.update();
    // -2 comes out unchanged, so a scripted tilt isn't cut to the range of the stick.
    mapper.setHeldTilt(-2.f);  // a scripted tilt holds until changed
    mapper.update();
    mapper.update();
    EXPECT_EQ(take(), (Log{"tilt 1", "tilt 0", "tilt -2", "tilt -2"}));

    eng::Device::setAccelerometerEnabled(false);
    // The scripted -2 is still held, yet nothing is sent with the accelerometer off.
    mapper.update();
    EXPECT_TRUE(take().empty());
}

TEST_F(InputMapperTest, BackKeysAndFullscreen) {
    int toggles = 0;
    mapper.setFullscreenToggle([&] { ++toggles; });
    mapper.handleEvent(key(SDLK_ESCAPE, true));
    mapper.handleEvent(key(SDLK_ESCAPE, false));
    // Backspace is not released in this test, so its "up" line shows that one press sends both
    // halves of the back key at once. The repeat after it adds nothing.
    mapper.handleEvent(key(SDLK_BACKSPACE, true));
    mapper.handleEvent(key(SDLK_BACKSPACE, true, true));
    mapper.handleEvent(key(SDLK_F11, true));
    mapper.handleEvent(key(SDLK_F11, false));
    const std::string down = keyLine(eng::KeyCode::KEY_BACK, "down");
    const std::string up = keyLine(eng::KeyCode::KEY_BACK, "up");
    EXPECT_EQ(take(), (Log{down, up, down, up}));
    // One toggle for a press and a release, so the release doesn't switch fullscreen back.
    EXPECT_EQ(toggles, 1);
}

// Losing focus and being minimized often come together, so the app must hear of the first and not
// of the second. It counts as being in front again when focus returns, not when the window is
// restored.
TEST_F(InputMapperTest, BackgroundAndForegroundOnlyOnRealChanges) {
    mapper.handleEvent(key(SDLK_RIGHT, true));
    mapper.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    mapper.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(app.background, 1);
    EXPECT_TRUE(mapper.isInBackground());
    // The held key's touch is let go: its key-up will go to another window.
    EXPECT_EQ(take(), (Log{"down 0 960,360", "cancel 0 960,360"}));
    mapper.handleEvent(window(SDL_WINDOWEVENT_RESTORED));  // still without focus
    EXPECT_EQ(app.foreground, 0);
    mapper.handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    mapper.handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(app.background, 1);
    mapper.handleEvent(key(SDLK_RIGHT, true));  // held again from scratch
    EXPECT_EQ(take(), (Log{"down 0 960,360"}));

    EXPECT_FALSE(mapper.quitRequested());
    mapper.handleEvent(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(mapper.quitRequested());
}

// deliver(n) sends the events not yet sent whose frame is n or less, so a skipped frame loses
// nothing. Script touch ids are mapped like SDL's: id 2 arrives as touch 0.
TEST_F(InputMapperTest, ScriptEventsArriveBeforeTheirFrame) {
    InputScript script;
    ASSERT_TRUE(script.parse("0 touch-down 2 100 200\n"
                             "1 touch-move 2 110 200\n"
                             "1 key back\n"
                             "3 key-down right\n"
                             "3 tilt 0.25\n"
                             "5 key-up right\n"
                             "5 touch-up 2 120 200\n"))
        << script.error();
    script.deliver(0, mapper);
    EXPECT_EQ(take(), (Log{"down 0 100,200"}));
    script.deliver(2, mapper);  // frame 1's events were due too
    EXPECT_EQ(take(), (Log{"move 0 110,200", keyLine(eng::KeyCode::KEY_BACK, "down"),
                           keyLine(eng::KeyCode::KEY_BACK, "up")}));
    // deliver() only stores the tilt; the update after it sends the line. The Right key gets touch
    // 1 because the scripted finger still holds 0.
    script.deliver(3, mapper);
    mapper.update();
    EXPECT_EQ(take(), (Log{"down 1 960,360", "tilt 0.25"}));
    script.deliver(4, mapper);
    EXPECT_TRUE(take().empty());
    script.deliver(5, mapper);
    EXPECT_EQ(take(), (Log{"up 1 960,360", "up 0 120,200"}));
    EXPECT_TRUE(script.finished());
}

TEST_F(InputMapperTest, OutsideARaceTheKeysDriveTheMenus) {
    menuScreen();
    // With no highlight yet, the first direction key shows the focus on R and doesn't move it.
    mapper.handleEvent(key(SDLK_RIGHT, true));  // the first key only shows the focus
    mapper.handleEvent(key(SDLK_RIGHT, false));
    EXPECT_EQ(focused(), "R");
    mapper.handleEvent(key(SDLK_LEFT, true));
    // Repeats count in a menu, whereas in a race they are dropped. L is the leftmost button, so
    // the focus stays there.
    mapper.handleEvent(key(SDLK_LEFT, true, true));  // auto-repeat moves on (nowhere here)
    mapper.handleEvent(key(SDLK_LEFT, false));
    EXPECT_EQ(focused(), "L");
    mapper.handleEvent(key(SDLK_RETURN, true));
    EXPECT_TRUE(take().empty()) << "fires on release, as a tap does";
    mapper.handleEvent(key(SDLK_RETURN, false));
    // D works as Right here, taking the focus from L to R, so Space presses R.
    mapper.handleEvent(key(SDLK_d, true));
    mapper.handleEvent(key(SDLK_d, false));
    mapper.handleEvent(key(SDLK_SPACE, true));
    mapper.handleEvent(key(SDLK_SPACE, false));
    mapper.handleEvent(key(SDLK_ESCAPE, true));
    EXPECT_EQ(take(), (Log{"press L", "press R", keyLine(eng::KeyCode::KEY_BACK, "down"),
                           keyLine(eng::KeyCode::KEY_BACK, "up")}))
        << "no touches, no tilt, no Enter key: the menu had them";
    // No direction key is held and this is no race, so update() has no tilt to send.
    mapper.update();
    EXPECT_TRUE(take().empty());

    // A touch hides the focus; the next key shows it where it was.
    mapper.handleEvent(mouseButton(true, 10, 10));
    mapper.handleEvent(mouseButton(false, 10, 10));
    EXPECT_EQ(focused(), "");
    // Up would have nowhere to go, but as the key that brings the highlight back it isn't used as
    // a move anyway.
    mapper.handleEvent(key(SDLK_UP, true));
    EXPECT_EQ(focused(), "R");
}

TEST_F(InputMapperTest, KeysHeldFromAMenuIntoARaceRideIt) {
    menuScreen();
    // In the menu this press shows the focus. The mapper must still note that the key is down, or
    // the race below would start without the throttle.
    mapper.handleEvent(key(SDLK_RIGHT, true));  // moves the focus, and stays down
    mapper.handleEvent(key(SDLK_UP, true));
    mapper.handleEvent(key(SDLK_LEFT, true));
    mapper.handleEvent(key(SDLK_LEFT, false));  // let go before the race
    mapper.update();
    EXPECT_TRUE(take().empty()) << "the menu had them";

    // The race starts under the held keys.
    race = eng::Layer::create();
    scene->addChild(race);
    nav()->addDirectControl(race);
    // The first update finds the race and turns the held keys into a touch and a tilt. The second
    // sends the tilt again but no second "down", so taking over held keys happens once.
    mapper.update();
    mapper.update();
    EXPECT_EQ(take(), (Log{"down 0 960,360", "tilt 0.5", "tilt 0.5"}))
        << "the held throttle and lean are not seen; Left was let go";
    mapper.handleEvent(key(SDLK_RIGHT, false));
    mapper.handleEvent(key(SDLK_UP, false));
    mapper.update();
    EXPECT_EQ(take(), (Log{"up 0 960,360", "tilt 0"}));
}

TEST_F(InputMapperTest, AKeyHeldIntoARaceDialogStillLetsGoOfItsControl) {
    mapper.handleEvent(key(SDLK_RIGHT, true));
    EXPECT_EQ(take(), (Log{"down 0 960,360"}));
    eng::Layer* dialog = eng::Layer::create();
    race->addChild(dialog);
    // While a modal is up, the keys go to the focus although the race is still there. The
    // popModal() at the end must name the same dialog.
    nav()->pushModal(dialog);  // the race's pause or game-over dialog
    mapper.handleEvent(key(SDLK_LEFT, true));
    mapper.handleEvent(key(SDLK_LEFT, false));
    // The release follows where the key went down, not what is on screen now. Otherwise the race
    // would keep its throttle after the dialog closes.
    mapper.handleEvent(key(SDLK_RIGHT, false));
    EXPECT_EQ(take(), (Log{"up 0 960,360"})) << "Left moved the focus; Right came up as the throttle";
    nav()->popModal(dialog);
}

// Button A shares the right half with the right trigger, and B the left half with the left
// trigger, by the same rule as two keys on one half. A trigger has two thresholds, so a finger
// resting near one of them doesn't flicker: 0.9 presses, 0.4 keeps it held and 0.1 lets go.
TEST_F(InputMapperTest, GamepadRacesWithTriggersAndButtonsAndLeansWithTheStick) {
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, true));
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f));  // same half
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, false));
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f));  // between: still held
    EXPECT_EQ(take(), (Log{"down 0 960,360"}));
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.1f));
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.f));
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_B, true));
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.f));
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_B, false));
    EXPECT_EQ(take(), (Log{"up 0 960,360", "down 0 320,360", "up 0 320,360"}));

    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -1.f));
    mapper.update();
    // The stick is still at -1, yet the tilt becomes 0.5 and not -0.5, so a held direction
    // replaces the stick instead of adding to it.
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true));  // as the Up key
    mapper.update();
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false));
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.f));
    mapper.update();
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_START, true));  // pauses
    EXPECT_EQ(take(), (Log{"tilt -1", "tilt 0.5", "tilt 0", keyLine(eng::KeyCode::KEY_BACK, "down"),
                           keyLine(eng::KeyCode::KEY_BACK, "up")}));

    // Unplugged while holding the throttle: let go.
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, true));
    // After this the button's own release can't arrive, so the mapper has to let go itself. The
    // touch ends as a normal "up", unlike the cancel sent on focus loss.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    mapper.handleEvent(removed);
    EXPECT_EQ(take(), (Log{"down 0 960,360", "up 0 960,360"}));
}

TEST_F(InputMapperTest, GamepadDrivesTheMenusWithDpadStickAAndB) {
    menuScreen();
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));  // shows the focus
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    // The first press showed the focus on R, so this second one moves it to L.
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    EXPECT_EQ(focused(), "L");
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));  // held: moves at once ...
    EXPECT_EQ(focused(), "R");
    // Puts the focus back by hand while the pad still holds right, so that a repeat shows as a
    // move from L to R.
    nav()->move(eng::FocusNavigator::Direction::Left);
    // The first repeat has to come after update 20 and by update 30. Changing the repeat delay
    // means changing these two loops.
    for (int i = 0; i < 20; ++i) mapper.update();
    EXPECT_EQ(focused(), "L");
    for (int i = 0; i < 10; ++i) mapper.update();  // ... and again after a while
    EXPECT_EQ(focused(), "R");
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
    nav()->move(eng::FocusNavigator::Direction::Left);
    // 60 updates are well past the delay, so a direction still held would have moved the focus.
    for (int i = 0; i < 60; ++i) mapper.update();
    EXPECT_EQ(focused(), "L") << "not once let go";
    // The stick moves once when pushed, then repeats while held.
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f));
    mapper.update();
    EXPECT_EQ(focused(), "R");
    // Letting go of the right push must stop its repeat, while -0.5 is too weak to count as a push
    // to the left. So the focus stays on R for all 60 updates.
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.5f));  // past rest, not past a move
    for (int i = 0; i < 60; ++i) mapper.update();
    EXPECT_EQ(focused(), "R");
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -1.f));
    mapper.update();
    EXPECT_EQ(focused(), "L");
    // Centres the stick before A is pressed, so the held push can't interfere.
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.f));
    mapper.update();
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, true));
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, false));
    mapper.handleEvent(padButton(SDL_CONTROLLER_BUTTON_B, true));
    mapper.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f));  // no use in menus
    EXPECT_EQ(take(), (Log{"press L", keyLine(eng::KeyCode::KEY_BACK, "down"),
                           keyLine(eng::KeyCode::KEY_BACK, "up")}));
}

TEST_F(InputMapperTest, ScriptedGamepadLinesArriveAsGamepadEvents) {
    InputScript script;
    ASSERT_TRUE(script.parse("0 pad-down a\n"
                             "1 pad-up a\n"
                             "2 pad-axis lefttrigger 0.8\n"
                             "3 pad-axis lefttrigger 0\n"))
        << script.error();
    // A taps the right half in frames 0 and 1. The left trigger at 0.8 presses the left half in
    // frame 2, and at 0 it lets go in frame 3.
    for (int f = 0; f <= 3; ++f) script.deliver(f, mapper);
    EXPECT_EQ(take(), (Log{"down 0 960,360", "up 0 960,360", "down 0 320,360", "up 0 320,360"}));
    // In order: an unknown button, an axis value outside -1 to 1, an unknown axis and a missing
    // button name. The line number stands between colons even when parse() gets no file name.
    for (const char* bad : {"0 pad-down z\n", "0 pad-axis leftx 2\n", "0 pad-axis sideways 0.5\n",
                            "0 pad-up\n"}) {
        InputScript s;
        EXPECT_FALSE(s.parse(bad)) << bad;
        EXPECT_NE(s.error().find(":1:"), std::string::npos) << s.error();
    }
}
