/*
 * Draws four dialogs one after another through a real GL window, writes each picture as a PNG into
 * the build directory and counts strongly red pixels in it. The table of shots holds a factory per
 * dialog, so each one is built only when its turn comes, after the engine and the scene are
 * running. The frame read back serves both the picture and the red check. A dialog that can't be
 * made or a frame that can't be read fails its own shot, and the loop goes on to the next.
 */
#include <gtest/gtest.h>

#include <functional>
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
#include "game/dialogs/InfoDialog.h"
#include "game/dialogs/OkCancelBuyDialog.h"
#include "game/dialogs/QuitDialog.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/HeadlessEngine.h"

namespace {

constexpr int kW = 960, kH = 540;

// Equal coins and price still count as enough: 500 of 500 gives OK_CANCEL, while 499 of 500 gives
// OK_ONLY.
OkCancelBuyDialog* ride(int coins, int price) {
    auto* params = OkCancelBuyDialog::DataParams::create();
    params->availableCoins = coins;
    params->coinPrice = price;
    return OkCancelBuyDialog::create(coins >= price ? OkCancel::OK_CANCEL : OkCancel::OK_ONLY,
                                     params);
}

// Under Xvfb: the purchase, about and quit boxes written next to the build
// for a look; the red hint must really be drawn red.
TEST(ConfirmScreenshot, PurchaseAboutAndQuit) {
    testsupport::GLTestWindow gl("confirm", kW, kH);
    // A machine without a usable GL window skips the test instead of failing it.
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    testsupport::HeadlessEngine engine;
    ASSERT_TRUE(engine.startWithGL(eng::Size(float(kW), float(kH))));
    eng::Director* director = eng::Director::getInstance();
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();

    struct Shot {
        const char* file;
        std::function<BaseDialog*()> make;
        bool redHint;
    };
    const Shot shots[] = {
        {"confirm-buy.png", [] { return ride(500, 500); }, false},
        {"confirm-short.png", [] { return ride(499, 500); }, true},
        {"confirm-info.png", [] { return InfoDialog::create(); }, false},
        {"confirm-quit.png", [] { return QuitDialog::create(); }, false},
    };
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        // The scene is shared by the shots, so the previous dialog must go first or it would show
        // up in the next picture.
        scene->removeAllChildren();
        BaseDialog* dialog = s.make();
        if (!dialog) {
            ADD_FAILURE() << "no dialog";
            continue;
        }
        scene->addChild(dialog, 100, 0);
        // The dialog slides in over a number of frames; the picture is taken after 90 of them so
        // that it shows the box at rest.
        for (int i = 0; i < 90; ++i) director->mainLoop();
        std::vector<uint8_t> rgba;
        if (!engine.readFrame(rgba)) {
            ADD_FAILURE() << "no frame read back";
            continue;
        }
        EXPECT_TRUE(eng::PngWriter::write(std::string(TAVROX_BINARY_DIR "/") + s.file, rgba, kW, kH));
        int red = 0;
        // Steps over four bytes per pixel, red first; the p + 3 bound keeps the reads inside the
        // buffer even if it is empty.
        for (size_t p = 0; p + 3 < rgba.size(); p += 4)
            if (rgba[p] > 200 && rgba[p + 1] < 60 && rgba[p + 2] < 60) ++red;
        if (s.redHint) {
            // The hint is text, so its red area is small, and 50 pixels is the dividing line in
            // both directions. Exactly 50 fails either check.
            EXPECT_GT(red, 50) << "no red hint drawn";
        } else {
            EXPECT_LT(red, 50) << "red where no hint belongs";
        }
    }
    engine.stop();
}

}  // namespace
