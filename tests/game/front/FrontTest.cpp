/*
 * Walks through the front screens: the logo, the landing screen and its dialogs, the ride
 * selection, and the how-to screen that starts a race. A test typically runs a scene, sends
 * touches or keys through the event dispatcher and then runs a frame or two, since a scene change
 * takes effect in the main loop. What is on screen is read from the first child of the running
 * scene and told apart by its class. Side effects are checked through the settings store and the
 * audio backend's count of played sounds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/app/CompanyLogoLayer.h"
#include "game/app/Howto.h"
#include "game/app/LandingLayer.h"
#include "game/app/LandingLayerControls.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/BaseDialog.h"
#include "game/dialogs/InfoDialog.h"
#include "game/dialogs/QuitDialog.h"
#include "game/dialogs/SettingsDialog.h"
#include "game/race/GameLayer.h"
#include "game/selection/SelectionsQuorvelCategoryWrapper.h"
#include "game/selection/SelectionsQuorvelRideWrapper.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// The front screens headless: a 960 x 540 view, the null renderer and
// audio, an in-memory store and the shipped assets.
class FrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine comes first, as the audio backend and the singletons used below depend on it.
        engine.start(eng::Size(960.f, 540.f));
        // Borrowed from the engine, so it must not be used after TearDown.
        audio = engine.audio();
        eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        // Settings and game state are shared by the whole process and would carry over from one
        // test to the next.
        CommonSettings::resetForTests();
        GameSettingsSingleton::resetForTests();
        BaseDialog::setShownHook(nullptr);
    }

    void TearDown() override {
        GameSettingsSingleton::resetForTests();
        engine.stop();
    }

    // A failed assertion here leaves only this helper and not the test, so callers check the
    // screen they get. The one frame puts the scene in place.
    void run(eng::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        eng::Director::getInstance()->runWithScene(scene);
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
    }
    // Null when no scene runs or the scene is empty; a dynamic_cast of that result gives null too.
    eng::Node* runningRoot() const {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
    }
    LandingLayer* landing() {
        run(LandingLayer::scene(false));
        auto* layer = dynamic_cast<LandingLayer*>(runningRoot());
        // Recorded without returning, because a fatal assertion cannot be used in a function that
        // returns a value. Callers assert on the pointer instead.
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    void backKey() {
        eng::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(
            eng::KeyCode::KEY_BACK);
    }
    void touch(const eng::Vec2& p, int id, bool down) {
        // One call carries one touch, so each array has a single entry. The id ties a release to
        // its press.
        const intptr_t ids[] = {id};
        const float xs[] = {p.x};
        const float ys[] = {p.y};
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        if (down)
            d->handleTouchesBegin(1, ids, xs, ys);
        else
            d->handleTouchesEnd(1, ids, xs, ys);
    }
    void tap(const eng::Vec2& p, int id = 1) {
        touch(p, id, true);
        touch(p, id, false);
    }
    static eng::Vec2 buttonPoint(ButtonRUBELayer* layer, const std::string& action) {
        for (const _buttonInfo& b : layer->getButtons()) {
            if (b.onTouchEndName != action || !b.fixture) continue;
            // The middle is the body's origin, except for a circle, which may be set off from it.
            b2Vec2 local(0.f, 0.f);
            if (b.fixture->GetType() == b2Shape::e_circle)
                local = static_cast<const b2CircleShape*>(b.fixture->GetShape())->m_p;
            return layer->worldToScreen(b.fixture->GetBody()->GetWorldPoint(local));
        }
        ADD_FAILURE() << "no button for " << action;
        return eng::Vec2(-1000.f, -1000.f);
    }
    // Quit, info and settings dialogs share one tag, so this counts them alike and would show two
    // that are stacked.
    int dialogCount(eng::Node* layer) const {
        int n = 0;
        for (eng::Node* child : layer->getChildren())
            if (child->getTag() == LandingLayer::kDialogTag) ++n;
        return n;
    }

    testsupport::HeadlessEngine engine;
    eng::NullAudioBackend* audio = nullptr;
    std::vector<std::string> logs;
};

TEST_F(FrontTest, LogoHandsOverToTheLandingScreenAfterTwoSeconds) {
    run(CompanyLogoLayer::scene());
    auto* logo = dynamic_cast<CompanyLogoLayer*>(runningRoot());
    ASSERT_NE(logo, nullptr);
    EXPECT_NE(logo->getRUBEImageInfoByName("logo"), nullptr) << "the logo scene loaded";
    ASSERT_NE(logo->getChildByTag(CompanyLogoLayer::kWhiteTag), nullptr);

    // With the frame in run this makes 101 frames, 1.68 s; the 25 below bring it to 126, or 2.1 s.
    // The change is thus caught between two points on either side of 2 s.
    frames(100);
    EXPECT_EQ(runningRoot(), logo) << "still showing the logo before 2 s";
    frames(25);
    auto* next = dynamic_cast<LandingLayer*>(runningRoot());
    ASSERT_NE(next, nullptr) << "the landing screen after 2 s";
    EXPECT_NE(next->getChildByTag(LandingLayer::kParallaxTag), nullptr)
        << "the level's backdrop is behind the buttons";
}

TEST_F(FrontTest, LandingScreenFindsItsFourButtons) {
    LandingLayer* layer = landing();
    ASSERT_NE(layer, nullptr);
    LandingLayerControls* controls = layer->getControls();
    ASSERT_NE(controls, nullptr);
    for (const char* name : {"play", "info", "settings", "rate"}) {
        bool found = false;
        for (const _buttonInfo& b : controls->getButtons())
            if (b.onTouchEndName == name) found = found || static_cast<bool>(b.selector);
        EXPECT_TRUE(found) << name;
        eng::Vec2 p = buttonPoint(controls, name);
        EXPECT_TRUE(p.x >= 0.f && p.x <= 960.f && p.y >= 0.f && p.y <= 540.f)
            << name << " is on the screen at " << p.x << ", " << p.y;
    }
}

TEST_F(FrontTest, BackKeyOpensOneQuitDialogAndNotOverAnother) {
    LandingLayer* layer = landing();
    ASSERT_NE(layer, nullptr);
    backKey();
    frames(1);
    ASSERT_EQ(dialogCount(layer), 1);
    EXPECT_NE(dynamic_cast<QuitDialog*>(layer->getChildByTag(LandingLayer::kDialogTag)), nullptr);
    EXPECT_EQ(layer->getChildByTag(LandingLayer::kDialogTag)->getLocalZOrder(), 100);
    backKey();
    frames(1);
    EXPECT_LE(dialogCount(layer), 1) << "a second back never stacks a second quit dialog";

    // Over the information box the back key asks nothing.
    layer->removeChildByTag(LandingLayer::kDialogTag);
    frames(1);
    ASSERT_EQ(dialogCount(layer), 0);
    layer->info(nullptr);
    ASSERT_NE(dynamic_cast<InfoDialog*>(layer->getChildByTag(LandingLayer::kDialogTag)), nullptr);
    EXPECT_EQ(layer->getChildByTag(LandingLayer::kDialogTag)->getLocalZOrder(), 1000);
    backKey();
    frames(1);
    // Goes through the children by class, because a quit dialog would carry the same tag as the
    // info box and a lookup by tag gives only one of them.
    for (eng::Node* child : layer->getChildren())
        EXPECT_EQ(dynamic_cast<QuitDialog*>(child), nullptr) << "no quit dialog over the info box";

    // Once it is gone, back asks again.
    layer->removeChildByTag(LandingLayer::kDialogTag);
    frames(1);
    backKey();
    frames(1);
    EXPECT_NE(dynamic_cast<QuitDialog*>(layer->getChildByTag(LandingLayer::kDialogTag)), nullptr);
}

TEST_F(FrontTest, SettingsAndInfoButtonsOpenTheirDialogs) {
    LandingLayer* layer = landing();
    ASSERT_NE(layer, nullptr);
    tap(buttonPoint(layer->getControls(), "settings"));
    frames(1);
    EXPECT_NE(dynamic_cast<SettingsDialog*>(layer->getChildByTag(LandingLayer::kDialogTag)),
              nullptr);
    backKey();
    frames(1);
    for (eng::Node* child : layer->getChildren())
        EXPECT_EQ(dynamic_cast<QuitDialog*>(child), nullptr) << "no quit dialog over settings";
    // Removed by hand, so that the next lookup by tag can find only the info dialog.
    layer->removeChildByTag(LandingLayer::kDialogTag);
    frames(1);
    tap(buttonPoint(layer->getControls(), "info"));
    frames(1);
    EXPECT_NE(dynamic_cast<InfoDialog*>(layer->getChildByTag(LandingLayer::kDialogTag)), nullptr);
}

TEST_F(FrontTest, ButtonsClickTwiceWithFxOnAndAreSilentWithFxOff) {
    struct Case {
        bool fx;
        int clicks;
    };
    for (Case c : {Case{true, 2}, Case{false, 0}}) {
        for (const char* name : {"info", "settings", "rate"}) {
            // Stored on every pass and before the screen is built, so no pass depends on the one
            // before it.
            eng::SettingsStore::getInstance()->setBoolForKey("fx", c.fx);
            LandingLayer* layer = landing();
            ASSERT_NE(layer, nullptr);
            // The count may already hold clicks from earlier passes, so each pass compares with
            // its own start: 2 more with fx on, none with it off.
            int before = audio->effectPlayCount("sounds/click.mp3");
            tap(buttonPoint(layer->getControls(), name));
            EXPECT_EQ(audio->effectPlayCount("sounds/click.mp3") - before, c.clicks)
                << name << " with fx " << c.fx;
        }
    }
    // Left behind by the taps on rate; if they had stored nothing, the default of false would come
    // back.
    EXPECT_TRUE(eng::SettingsStore::getInstance()->getBoolForKey("rated", false));
}

TEST_F(FrontTest, PlayLeadsToTheRideSelection) {
    LandingLayer* layer = landing();
    ASSERT_NE(layer, nullptr);
    tap(buttonPoint(layer->getControls(), "play"));
    // The tap only asks for the new scene, so its root is read after frames have run.
    frames(2);
    auto* wrapper = dynamic_cast<SelectionsQuorvelRideWrapper*>(runningRoot());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(wrapper->getScreen(), nullptr);
}

TEST_F(FrontTest, LoadResourcesFillsTheTextureCache) {
    LandingLayer::loadResources();
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    // No screen is run in this test, so loadResources alone must have put these files in the
    // cache.
    for (const char* file : {"images/dialogs/dialog.png", "images/highlight.png",
                             "images/buttons/restart.png"})
        EXPECT_NE(cache->getTextureForKey(file), nullptr) << file;
}

TEST_F(FrontTest, HowtoStartsOneRaceAndCountsOnce) {
    // Play sits in the lower right corner (view origin top left).
    const eng::Vec2 button(960.f - 50.f, 540.f - 50.f);
    // Away from the button at (910, 490): a touch here has to start the race just as well.
    const eng::Vec2 elsewhere(300.f, 200.f);
    struct Case {
        const char* name;
        std::vector<eng::Vec2> taps;
    };
    const Case cases[] = {{"button alone", {button}},
                          {"touch then touch", {elsewhere, elsewhere}},
                          {"touch then button", {elsewhere, button}}};
    for (const Case& c : cases) {
        // Starts from a known 3, so one counted visit gives 4 and a double count would give 5.
        eng::SettingsStore::getInstance()->setIntegerForKey("howtoshowcount", 3);
        run(Howto::scene());
        auto* howto = dynamic_cast<Howto*>(runningRoot());
        ASSERT_NE(howto, nullptr) << c.name;
        int before = audio->effectPlayCount("sounds/click.mp3");
        int id = 1;
        for (const eng::Vec2& p : c.taps) {
            // Every touch gets its own id, and no frame runs between them, so a second touch
            // arrives while the start is still pending.
            tap(p, id++);
            EXPECT_TRUE(howto->isStarting()) << c.name;
        }
        // One more request, made directly to the method, must change neither the count nor the
        // clicks.
        howto->playLevel();
        EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("howtoshowcount", 0), 4)
            << c.name;
        // The fx setting is not stored in this test, so the single click relies on sounds being on
        // by default.
        EXPECT_EQ(audio->effectPlayCount("sounds/click.mp3") - before, 1) << c.name;
        frames(2);
        EXPECT_NE(dynamic_cast<GameLayer*>(runningRoot()), nullptr) << c.name;
    }
}

TEST_F(FrontTest, HowtoWhoseRaceCannotBeBuiltStaysAndAnswersTheNextTouch) {
    eng::SettingsStore::getInstance()->setIntegerForKey("howtoshowcount", 3);
    run(Howto::scene());
    auto* howto = dynamic_cast<Howto*>(runningRoot());
    ASSERT_NE(howto, nullptr);
    const int before = audio->effectPlayCount("sounds/click.mp3");
    // Returning no scene makes the start of the race fail.
    howto->setRaceSceneMaker([](GameLayer**) -> eng::Scene* { return nullptr; });
    tap(eng::Vec2(300.f, 200.f), 1);
    frames(2);
    // The starting flag has to be down again, or the screen would go on ignoring touches.
    EXPECT_FALSE(howto->isStarting());
    EXPECT_EQ(runningRoot(), howto);
    // A failed try leaves no trace: the visit is not counted and no click is heard.
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("howtoshowcount", 0), 3);
    EXPECT_EQ(audio->effectPlayCount("sounds/click.mp3"), before);
    // Once the race can be built, the next touch starts it.
    howto->setRaceSceneMaker(nullptr);
    tap(eng::Vec2(300.f, 200.f), 2);
    EXPECT_TRUE(howto->isStarting());
    frames(2);
    EXPECT_NE(dynamic_cast<GameLayer*>(runningRoot()), nullptr);
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("howtoshowcount", 0), 4);
}

TEST_F(FrontTest, HowtoBackKeyReturnsToTheTerrainsOnceAndCountsNoVisit) {
    eng::SettingsStore::getInstance()->setIntegerForKey("howtoshowcount", 3);
    run(Howto::scene());
    auto* howto = dynamic_cast<Howto*>(runningRoot());
    ASSERT_NE(howto, nullptr);
    const int before = audio->effectPlayCount("sounds/click.mp3");
    backKey();
    // Going back raises the same flag as starting a race, which is what shuts out the inputs that
    // follow.
    EXPECT_TRUE(howto->isStarting());
    // Neither a second back key nor a touch before the scene changes starts
    // anything else.
    backKey();
    howto->playLevel();
    // The one click belongs to the first back key; the second key and playLevel add none.
    EXPECT_EQ(audio->effectPlayCount("sounds/click.mp3") - before, 1);
    frames(2);
    EXPECT_NE(dynamic_cast<SelectionsQuorvelCategoryWrapper*>(runningRoot()), nullptr);
    // Leaving without a race keeps the count at 3.
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("howtoshowcount", 0), 3);
}

}  // namespace
