/*
 * Draws the game-over dialog through a real GL window, once for a finish and once for a fall, then
 * reads the frame back, saves it as a PNG and samples two pixels. The window is made first and the
 * engine started on it, and both outcomes share that one engine with a fresh scene each. Failures
 * inside the loop are recorded and skipped over, so that control still reaches the stop at the
 * end.
 */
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
#include "tests/support/HeadlessEngine.h"

namespace {

constexpr int kW = 960, kH = 540;

// Under Xvfb: the dialog after a three-star finish and after a fall, written
// next to the build for a look, and checked for its panel and underlay.
TEST(GameOverScreenshot, ThreeStarFinishAndFall) {
    testsupport::GLTestWindow gl("game over", kW, kH);
    // A machine without a display skips the test instead of failing it.
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    {
        // The inner block destroys the engine before the GL window that it draws into.
        testsupport::HeadlessEngine engine;
        ASSERT_TRUE(engine.startWithGL(eng::Size(float(kW), float(kH))));
        eng::Director* director = eng::Director::getInstance();
        eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
        CommonSettings::resetForTests();
        GameSettingsSingleton::resetForTests();

        for (bool finished : {true, false}) {
            SCOPED_TRACE(finished ? "finish" : "fall");
            eng::Scene* scene = eng::Scene::create();
            director->runWithScene(scene);
            GameOver::GameOverData* data = GameOver::GameOverData::create();
            data->stars = finished ? 3 : 0;
            // Tenths of a metre, so this reads as 123m.
            data->distance = 1234;
            data->coins = 250;
            data->time = 65.25f;
            data->finished = finished;
            // The track code goes with the finish and the assist mark with the fall, so the two
            // pictures show both extras.
            if (finished) data->trackCode = "7KQ2MX4D";
            data->assisted = !finished;
            GameOver* dialog = GameOver::create(*data);
            if (!dialog) {
                ADD_FAILURE() << "no dialog";
                continue;
            }
            scene->addChild(dialog, 10, 100002);
            // 720 passes, twice the 360 after which GameOverTest expects the show to be over.
            for (int i = 0; i < 60 * 12; ++i) director->mainLoop();

            std::vector<uint8_t> rgba;
            const int w = kW, h = kH;
            // Past a failure here the engine must still be stopped below.
            if (!engine.readFrame(rgba)) {
                ADD_FAILURE() << "no frame read back";
                continue;
            }
            const char* shot = finished ? TAVROX_BINARY_DIR "/gameover-finish.png"
                                        : TAVROX_BINARY_DIR "/gameover-fall.png";
            EXPECT_TRUE(eng::PngWriter::write(shot, rgba, w, h));
            // Rows come bottom-up or top-down depending on the backend; the
            // panel's middle is bright either way and the corners are underlay.
            auto at = [&](int x, int y) { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
            const uint8_t* middle = at(kW / 2, kH / 2);
            // The sum of three channels runs from 0 to 765, so 120 means an average of 40 a
            // channel.
            EXPECT_GT(int(middle[0]) + middle[1] + middle[2], 120) << "no panel in the middle";
            const uint8_t* corner = at(4, 4);
            EXPECT_LT(int(corner[0]) + corner[1] + corner[2], 120) << "no underlay in the corner";
        }
        engine.stop();
    }
}

}  // namespace
