/*
 * Draws the toolbar with the GL backend and reads the pixels back into two PNG files for a person
 * to look at. The checks cover only that frames could be read and files written, not what the
 * pictures show. Both pictures come from one scene: the second is reached by calling the toolbar's
 * own callback between the two captures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/selection/SelectionToolbar.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/HeadlessEngine.h"

namespace {

constexpr int kW = 960, kH = 540;

// Under Xvfb: the toolbar over the selection background, then with the
// settings dialog open (music stored off), written next to the build.
TEST(ToolbarScreenshot, ToolbarAndSettingsDialog) {
    testsupport::GLTestWindow gl("toolbar", kW, kH);
    // A machine without a display skips the test instead of failing it.
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    testsupport::HeadlessEngine engine;
    ASSERT_TRUE(engine.startWithGL(eng::Size(float(kW), float(kH))));
    eng::Director* director = eng::Director::getInstance();
    // Written before the settings singletons are reset, so that they start over with this value
    // already in the store.
    eng::SettingsStore::getInstance()->setBoolForKey("music", false);
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();
    GameSettingsSingleton::getInstance()->setAvailableCoins(1234);

    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    if (eng::Sprite* bg = eng::Sprite::create("images/selection_bg.png")) {
        bg->setPosition(kW * 0.5f, kH * 0.5f);
        // Fits the height only: a picture 1080 high gets scale 0.5, and its width follows in
        // proportion.
        bg->setScale(kH / bg->getContentSize().height);
        scene->addChild(bg, -1);
    }
    SelectionToolbar* toolbar =
        SelectionToolbar::create("CHOOSE YOUR RIDE", true, true, SelectionToolbar::TOOL_COINS);
    scene->addChild(toolbar, 1);
    int shots = 0;
    for (const char* name : {"/toolbar.png", "/settings-dialog.png"}) {
        // `shots` is 0 for the plain toolbar and 1 for the second name, so the dialog opens after
        // the first picture is written.
        if (shots == 1) toolbar->menuInfoCallback(nullptr);
        // Many frames pass before each capture, so that anything moving on entry has time to
        // settle.
        for (int i = 0; i < 90; ++i) director->mainLoop();
        std::vector<uint8_t> rgba;
        if (!engine.readFrame(rgba)) {
            ADD_FAILURE() << "no frame read back";
            // Leaving early keeps `shots` below 2, so the final check fails as well.
            break;
        }
        EXPECT_TRUE(eng::PngWriter::write(std::string(TAVROX_BINARY_DIR) + name, rgba, kW, kH));
        ++shots;
    }
    EXPECT_EQ(shots, 2);
    engine.stop();
}

}  // namespace
