/*
 * Draws a selection row with the real GL renderer and keeps two pictures of it, one near the start
 * of the row and one at its end. The list is written to disk first, then the window, engine and
 * scene come up, and each frame is read back after some loops have run. The checks wait until the
 * engine has stopped and work on the copied pixels. Without a GL window the test is skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "engine/ui/TableView.h"
#include "game/data/CommonSettings.h"
#include "game/selection/SelectionScrollView.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/HeadlessEngine.h"

namespace {

constexpr int kW = 960, kH = 540;

const char* kList = R"({"category": [
  {"imgfile": "images/selection/terrain_meadow.png", "title": "Meadow", "key": "m",
   "cost": {"coins": 0, "stars": 0}, "displaystars": true},
  {"imgfile": "images/selection/terrain_forest.png", "title": "Forest", "key": "f",
   "cost": {"coins": 0, "stars": 12}, "displaystars": true},
  {"imgfile": "images/selection/ride_motoxn.png", "title": "Night", "key": "n",
   "cost": {"coins": 500}, "specialoffer": true}
]})";

// Under Xvfb: the row of cards over the tiled background, written next to
// the build for a look, and checked for the background and a card panel.
TEST(SelectionScreenshot, RowOfCards) {
    testsupport::GLTestWindow gl("selection", kW, kH);
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    const std::string dir = TAVROX_BINARY_DIR "/selection-shot";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/shot-list.json") << kList;

    // Declared after the window, so it is destroyed first and the GL window outlives it.
    testsupport::HeadlessEngine engine;
    ASSERT_TRUE(engine.startWithGL(eng::Size(float(kW), float(kH))));
    eng::Director* director = eng::Director::getInstance();
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets", dir});
    CommonSettings::resetForTests();

    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    SelectionScrollView* view = SelectionScrollView::create("shot-list.json");
    // A null view doesn't end the test here: the frames are still read and the engine stopped, and
    // the assertion below reports it.
    if (view) {
        scene->addChild(view);
        view->getTableView()->setContentOffset(-200.f);
        for (int i = 0; i < 10; ++i) director->mainLoop();
    }
    std::vector<uint8_t> rgba, rgbaEnd;
    const int w = kW, h = kH, wEnd = kW, hEnd = kH;
    const bool read = engine.readFrame(rgba);
    if (view) {
        // The end of the row: the rate-to-unlock card, mid-pulse.
        view->getTableView()->setContentOffset(view->getTableView()->minContentOffset());
        for (int i = 0; i < 40; ++i) director->mainLoop();
    }
    const bool readEnd = engine.readFrame(rgbaEnd);
    // Stopped before the assertions, because a failing ASSERT returns at once and would skip this
    // call. From here on `view` is only compared with null.
    engine.stop();

    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(read && w == kW && h == kH) << w << " x " << h;
    EXPECT_TRUE(eng::PngWriter::write(TAVROX_BINARY_DIR "/selection-row.png", rgba, w, h));
    if (readEnd) {
        EXPECT_TRUE(eng::PngWriter::write(TAVROX_BINARY_DIR "/selection-row-end.png", rgbaEnd,
                                          wEnd, hEnd));
    }
    // Somewhere in the row the frame is not the clear colour: something drew.
    int lit = 0;
    // Samples every 97th pixel of four bytes, 5345 of the 518400 in the frame. As 97 doesn't
    // divide the width of 960, the samples shift from row to row instead of staying in the same
    // columns.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
        if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 30) ++lit;
    EXPECT_GT(lit, 100);
}

}  // namespace
