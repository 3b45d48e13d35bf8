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

namespace {

constexpr int kW = 960, kH = 540;

// Under Xvfb: the toolbar over the selection background, then with the
// settings dialog open (music stored off), written next to the build.
TEST(ToolbarScreenshot, ToolbarAndSettingsDialog) {
    testsupport::GLTestWindow gl("toolbar", kW, kH);
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(eng::Size(float(kW), float(kH))));
    auto backend = std::make_unique<eng::GLRenderBackend>();
    backend->setDrawableSize(kW, kH);
    ASSERT_TRUE(backend->isValid());
    director->setRenderBackend(backend.get());
    eng::SettingsStore::getInstance()->resetForTests();
    eng::SettingsStore::getInstance()->setBoolForKey("music", false);
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::NullAudioBackend>());
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();
    GameSettingsSingleton::getInstance()->setAvailableCoins(1234);

    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    if (eng::Sprite* bg = eng::Sprite::create("images/selection_bg.png")) {
        bg->setPosition(kW * 0.5f, kH * 0.5f);
        bg->setScale(kH / bg->getContentSize().height);
        scene->addChild(bg, -1);
    }
    SelectionToolbar* toolbar =
        SelectionToolbar::create("CHOOSE YOUR RIDE", true, true, SelectionToolbar::TOOL_COINS);
    scene->addChild(toolbar, 1);
    int shots = 0;
    for (const char* name : {"/toolbar.png", "/settings-dialog.png"}) {
        if (shots == 1) toolbar->menuInfoCallback(nullptr);
        for (int i = 0; i < 90; ++i) director->mainLoop();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!backend->readPixels(rgba, w, h) || w != kW || h != kH) {
            ADD_FAILURE() << "no frame read back (" << w << " x " << h << ")";
            break;
        }
        EXPECT_TRUE(eng::PngWriter::write(std::string(TAVROX_BINARY_DIR) + name, rgba, w, h));
        ++shots;
    }
    EXPECT_EQ(shots, 2);
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    eng::TextureCache::getInstance()->removeAllTextures();
    director->setRenderBackend(nullptr);
    backend.reset();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace
