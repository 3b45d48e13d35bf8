/*
 * Takes an AppDelegate through launch, background and foreground, and checks the effect on the
 * director, the device settings, the audio and the notifications. These are process-wide
 * singletons, so SetUp resets the ones it relies on, and TearDown removes what the tests hooked
 * into them. Launch only prepares the first scene; a main loop turn is needed before it runs.
 * Sounds go to a silent backend that can be asked what is paused, and log lines are collected as
 * evidence of calls that leave no other trace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/director/View.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/CompanyLogoLayer.h"
#include "game/data/CommonSettings.h"

namespace {

// A launched game on a headless view with silent backends and an in-memory store.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->resetForTests();
        eng::Device::resetForTests();
        eng::SettingsStore::getInstance()->resetForTests();
        eng::NotificationCenter::getInstance()->resetForTests();
        auto backend = std::make_unique<eng::NullAudioBackend>();
        // Kept before ownership moves to the audio engine, so tests can query the backend. It must
        // not be used once TearDown has replaced the backend.
        audio = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        view = eng::HeadlessView::create(eng::Size{960.f, 540.f});
        eng::Director::getInstance()->setView(view);
    }

    void TearDown() override {
        // The observer and the scene change hook capture locals of a test body that has already
        // returned. Both are removed before the director is reset, so that nothing done there can
        // call them.
        eng::NotificationCenter::getInstance()->removeAllObservers(this);
        eng::Director::getInstance()->setSceneChangeHook(nullptr);
        eng::Director::getInstance()->resetForTests();
        eng::AudioEngine::getInstance()->setBackend(nullptr);
        eng::AutoreleasePool::getInstance().clear();
        eng::setLogSink(nullptr);
    }

    // Compares whole lines, so a longer line that merely contains the text does not count.
    bool logged(const std::string& line) const {
        for (const auto& l : logLines) {
            if (l == line) return true;
        }
        return false;
    }

    // Music and a looping effect playing, as in a running game.
    unsigned startSounds() {
        eng::AudioEngine::getInstance()->playBackgroundMusic("sounds/music.mp3", true);
        // The id identifies the effect in later pause checks; callers treat 0 as a failure to
        // play.
        return eng::AudioEngine::getInstance()->playEffect("sounds/engine.wav", true);
    }

    // Built with the fixture, so its constructor runs before SetUp has reset the singletons.
    AppDelegate app;
    eng::NullAudioBackend* audio = nullptr;
    eng::View* view = nullptr;
    std::vector<std::string> logLines;
};

TEST_F(AppDelegateTest, ContextAttributes) {
    // Starts from different values, so the test fails if the call leaves them alone.
    eng::View::setGLContextAttrs(eng::GLContextAttrs{5, 6, 5, 0, 0, 0});
    app.initGLContextAttrs();
    const eng::GLContextAttrs a = eng::View::getGLContextAttrs();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
}

TEST_F(AppDelegateTest, LaunchConfiguresEngineAndDevice) {
    eng::Director* director = eng::Director::getInstance();
    // Far from the expected interval, so launch has to overwrite it.
    director->setAnimationInterval(0.5);
    ASSERT_FALSE(eng::Device::isAccelerometerEnabled());

    EXPECT_TRUE(app.applicationDidFinishLaunching());

    EXPECT_EQ(director->getView(), view) << "a view the host supplied is kept";
    // A sixtieth of a second, compared exactly: as a double here and as a float for the
    // accelerometer below.
    EXPECT_EQ(director->getAnimationInterval(), 0.016666666666666666);
    EXPECT_TRUE(eng::Device::isKeepScreenOn());
    EXPECT_TRUE(eng::Device::isAccelerometerEnabled());
    EXPECT_EQ(eng::Device::getAccelerometerInterval(), 0.016666668f);
}

TEST_F(AppDelegateTest, CatalogueAndAdvertRequestComeBeforeTheFirstFrame) {
    eng::Director* director = eng::Director::getInstance();
    bool catalogueAtFirstFrame = false;
    eng::Scene* firstScene = nullptr;
    // The hook samples the log at the moment the scene changes. That fixes the order: the request
    // must already be logged by then, not merely by the end of the test.
    director->setSceneChangeHook([&](eng::Scene* scene) {
        firstScene = scene;
        catalogueAtFirstFrame = logged("loadInterstitialAd");
    });

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Launch itself draws no frame; the first main loop turn below brings the scene on stage.
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_TRUE(logged("loadInterstitialAd")) << "advert asked for during launch";

    director->mainLoop();
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(firstScene, director->getRunningScene());
    ASSERT_EQ(director->getRunningScene()->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<CompanyLogoLayer*>(director->getRunningScene()->getChildren()[0]),
              nullptr)
        << "the logo screen comes first";
    EXPECT_TRUE(catalogueAtFirstFrame);
}

TEST_F(AppDelegateTest, LaunchWithoutViewMakesOne) {
    eng::Director* director = eng::Director::getInstance();
    // Takes away the view from SetUp, so launch has to create its own and give it a title.
    director->setView(nullptr);
    ASSERT_EQ(director->getView(), nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(director->getView(), nullptr);
    EXPECT_EQ(director->getView()->getTitle(), "My Game");
}

TEST_F(AppDelegateTest, BackgroundStopsLoopPostsOnceAndPausesAudio) {
    eng::Director* director = eng::Director::getInstance();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    director->mainLoop();
    const unsigned effect = startSounds();
    ASSERT_NE(effect, 0u);

    int posts = 0;
    bool senderWasNull = true;
    eng::NotificationCenter::getInstance()->addObserver(this, "enter background",
                                                        [&](eng::Ref* sender) {
                                                            ++posts;
                                                            // Stays false once a single post arrives with a
                                                            // sender, however many follow.
                                                            senderWasNull &= sender == nullptr;
                                                        });
    app.applicationDidEnterBackground();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(senderWasNull);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_TRUE(audio->isEffectPaused(effect));

    const uint64_t frames = director->getTotalFrames();
    // The main loop may still be called while stopped, but the frame count must not move.
    director->mainLoop();
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), frames) << "no frames while in the background";

    app.applicationWillEnterForeground();
    EXPECT_EQ(posts, 1) << "nothing is posted on the way back";
    EXPECT_TRUE(director->isAnimating());
    director->mainLoop();
    // Exactly one more: the two turns made in the background are not caught up.
    EXPECT_EQ(director->getTotalFrames(), frames + 1);

    app.applicationDidEnterBackground();
    EXPECT_EQ(posts, 2) << "once per transition";
}

TEST_F(AppDelegateTest, ForegroundResumesOnlyWhatTheSwitchesAllow) {
    // A false store flag leaves the key unset, which differs from storing false: the empty store
    // row expects both to resume, so a missing key counts as on.
    struct Row {
        const char* name;
        bool storeMusic, music;  // store the key?, its value
        bool storeFx, fx;
        bool musicResumed, fxResumed;
    };
    const Row rows[] = {
        {"empty store", false, false, false, false, true, true},
        {"both on", true, true, true, true, true, true},
        {"music off", true, false, true, true, false, true},
        {"fx off", true, true, true, false, true, false},
        {"both off", true, false, true, false, false, false},
    };
    // Launched once for all rows. The store changes after that, so the switches must be looked up
    // later than launch for the rows to differ.
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(CommonSettings::getInstance(), nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        eng::SettingsStore* store = eng::SettingsStore::getInstance();
        // Clears the keys of the row before, which would otherwise carry over.
        store->resetForTests();
        if (r.storeMusic) store->setBoolForKey("music", r.music);
        if (r.storeFx) store->setBoolForKey("fx", r.fx);
        const unsigned effect = startSounds();
        ASSERT_NE(effect, 0u);

        app.applicationDidEnterBackground();
        // Both must be paused first; otherwise finding one unpaused afterwards would not prove
        // that it was resumed.
        ASSERT_TRUE(audio->isMusicPaused());
        ASSERT_TRUE(audio->isEffectPaused(effect));
        app.applicationWillEnterForeground();

        EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
        // In the "music off" row, for example, the music stays paused while the effect plays on.
        EXPECT_EQ(!audio->isMusicPaused(), r.musicResumed);
        EXPECT_EQ(!audio->isEffectPaused(effect), r.fxResumed);
        // Stops what a switched-off row left paused, so the next row starts with fresh sounds.
        eng::AudioEngine::getInstance()->stopAllEffects();
        eng::AudioEngine::getInstance()->stopBackgroundMusic();
    }
}

}  // namespace
