#include <gtest/gtest.h>

#include <cstdlib>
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
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/GameOver.h"
#include "tests/support/GLTestWindow.h"

namespace {

constexpr int kW = 960, kH = 540;

// Under Xvfb: the dialog after a three-star finish and after a fall, written
// next to the build for a look, and checked for its panel and underlay.
TEST(GameOverScreenshot, ThreeStarFinishAndFall) {
    testsupport::GLTestWindow gl("game over", kW, kH);
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    {
        eng::Director* director = eng::Director::getInstance();
        director->resetForTests();
        director->setView(eng::HeadlessView::create(eng::Size(float(kW), float(kH))));
        auto backend = std::make_unique<eng::GLRenderBackend>();
        backend->setDrawableSize(kW, kH);
        ASSERT_TRUE(backend->isValid());
        director->setRenderBackend(backend.get());
        eng::SettingsStore::getInstance()->resetForTests();
        eng::NotificationCenter::getInstance()->resetForTests();
        eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::NullAudioBackend>());
        eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
        CommonSettings::resetForTests();
        GameSettingsSingleton::resetForTests();

        for (bool finished : {true, false}) {
            SCOPED_TRACE(finished ? "finish" : "fall");
            eng::Scene* scene = eng::Scene::create();
            director->runWithScene(scene);
            GameOver::GameOverData* data = GameOver::GameOverData::create();
            data->stars = finished ? 3 : 0;
            data->distance = 1234;
            data->coins = 250;
            data->time = 65.25f;
            data->finished = finished;
            GameOver* dialog = GameOver::create(*data);
            if (!dialog) {
                ADD_FAILURE() << "no dialog";
                continue;
            }
            scene->addChild(dialog, 10, 100002);
            for (int i = 0; i < 60 * 12; ++i) director->mainLoop();

            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            // Past a failure here the director must still be reset below.
            if (!backend->readPixels(rgba, w, h) || w != kW || h != kH) {
                ADD_FAILURE() << "no frame read back (" << w << " x " << h << ")";
                continue;
            }
            const char* shot = finished ? TAVROX_BINARY_DIR "/gameover-finish.png"
                                        : TAVROX_BINARY_DIR "/gameover-fall.png";
            EXPECT_TRUE(eng::PngWriter::write(shot, rgba, w, h));
            // Rows come bottom-up or top-down depending on the backend; the
            // panel's middle is bright either way and the corners are underlay.
            auto at = [&](int x, int y) { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
            const uint8_t* middle = at(kW / 2, kH / 2);
            EXPECT_GT(int(middle[0]) + middle[1] + middle[2], 120) << "no panel in the middle";
            const uint8_t* corner = at(4, 4);
            EXPECT_LT(int(corner[0]) + corner[1] + corner[2], 120) << "no underlay in the corner";
        }
        director->resetForTests();
        eng::AutoreleasePool::getInstance().clear();
        eng::TextureCache::getInstance()->removeAllTextures();
        director->setRenderBackend(nullptr);
        backend.reset();
        eng::AudioEngine::getInstance()->setBackend(nullptr);
        eng::NotificationCenter::getInstance()->resetForTests();
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
}

}  // namespace
