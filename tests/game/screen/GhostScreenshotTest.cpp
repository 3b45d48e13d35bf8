// Under Xvfb: the ghost of a kept run drawn on a flat level where its poses
// put it, ahead of a bike that has not set off; written next to the build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/replay/GhostRider.h"
#include "game/replay/RunSession.h"
#include "game/riders/BaseHero.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SectionScene.h"
#include "tests/support/TempDir.h"

namespace {

// Rides the same flat two-section level twice in a real GL window and checks the picture of the
// second ride. The first race is driven to the finish by an autopilot, which leaves a kept run
// behind; the second gets no input, so the ghost of that run pulls away from a standing bike. One
// frame is read with the ghost visible and one with it hidden, and the pixels around both screen
// positions are compared. Both races go through shared singletons, so the level has to be
// installed before each race is built.
constexpr int kW = 960, kH = 540;

// Writes both scene files below `scratch` and makes them the catalogue's current level. `scratch`
// must also be on the file search path, because the sections name their scenes by relative path.
void useFlatLevel(const std::string& scratch) {
    for (const auto& [name, text] : {std::pair<const char*, std::string>{"scenes/straight.json",
                                                                         testsupport::flatSectionScene(80.f, -0.2f, 0, 0.f)},
                                     {"scenes/finish.json", testsupport::flatSectionScene(60.f, -0.2f, 0, 30.f)}}) {
        std::filesystem::path p = std::filesystem::path(scratch) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    auto level = std::make_unique<LevelDef>();
    for (const char* file : {"scenes/straight.json", "scenes/finish.json"}) {
        auto section = std::make_unique<TerrainSectionDef>();
        section->jsonfile = file;
        section->imgfile = "images/terrain/meadow_ground.png";
        level->sections.push_back(std::move(section));
    }
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    CommonSettings::getInstance()->setCurrentLevelIndex(catalogue->getCurrentCategory(), 0);
    catalogue->dropCurrentLevel();
    // The catalogue owns the level and `currentLevel` is only a plain pointer to it, so it is
    // taken from `ownedLevel` after the move; `level` itself is null by then.
    catalogue->ownedLevel = std::move(level);
    catalogue->currentLevel = catalogue->ownedLevel.get();
}

// Builds the screen and runs one loop before handing it out. The first call starts the director, a
// later one replaces the running scene, so a screen pointer from an earlier call must not be used
// afterwards.
GameLayer* race() {
    GameLayer* screen = nullptr;
    eng::Scene* scene = GameLayer::scene(&screen);
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop();
    return screen;
}

// Mean difference of two frames over a square (view points, y down).
double difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half) {
    double sum = 0;
    int n = 0;
    // The square is clipped to the picture: around cx = 10 with half = 30 the columns 0 to 39 are
    // counted.
    for (int y = std::max(0, cy - half); y < std::min(kH, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(kW, cx + half); ++x)
            for (int c = 0; c < 3; ++c, ++n) {
                // Pixels are four bytes each in rows of kW without padding, so pixel (2, 1) starts
                // at (960 + 2) * 4 = 3848. Only the first three bytes count; the fourth is passed
                // over.
                const std::size_t at = (std::size_t(y) * kW + std::size_t(x)) * 4 + std::size_t(c);
                sum += std::abs(int(a[at]) - int(b[at]));
            }
    // A square wholly outside the picture has no samples and gives 0 instead of dividing by zero.
    return n ? sum / n : 0.0;
}

}  // namespace

TEST(GhostScreenshot, TheGhostIsDrawnWhereItsPosesPutIt) {
    testsupport::GLTestWindow gl("ghost", kW, kH);
    // The skip returns from the test, so a machine without a display reports it as skipped, not
    // failed.
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    testsupport::HeadlessEngine engine;
    ASSERT_TRUE(engine.startWithGL(eng::Size(float(kW), float(kH))));
    testsupport::TempDir scratch{"tavrox-ghost-shot"};
    testsupport::TempDir data{"tavrox-ghost-data"};
    // The scratch folder supplies the scene files written above, the asset folder the ground
    // picture they are drawn with.
    eng::FileUtils::getInstance()->setSearchPaths({scratch.path().string(), TAVROX_SOURCE_DIR "/assets"});
    ASSERT_TRUE(eng::SettingsStore::getInstance()->open(data.path().string()));
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();
    eng::Director* director = eng::Director::getInstance();

    // The kept run: the autopilot to the finish.
    useFlatLevel(scratch.path().string());
    // A best run is kept for a premade level only, so without this flag being false the second
    // race would have no ghost.
    ASSERT_FALSE(GameSettingsSingleton::getInstance()->currentLevel->generated);
    GameLayer* screen = race();
    Autopilot pilot(*director->getEventDispatcher());
    pilot.setViewSize(float(kW), float(kH));
    // Waits for the game over dialog rather than for the race state, with 4000 frames as the
    // limit. The loop alone doesn't tell a finish from a failure or a timeout; the state check
    // after it does.
    for (int i = 0; i < 4000 && !screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG); ++i) {
        pilot.drive(screen->getRaceWorld());
        director->mainLoop();
    }
    // The pilot object lives on to the end of the test, so it is released here, before the race
    // that is to run without input.
    pilot.release();
    ASSERT_EQ(screen->getRaceState(), GameLayer::kFinished);

    // Again, standing still: the ghost rides off ahead.
    useFlatLevel(scratch.path().string());
    screen = race();
    GhostRider* ghost = screen->getRunSession()->getGhost();
    ASSERT_NE(ghost, nullptr);
    // No `drive` call here: the bike gets no input while the ghost moves on through its recorded
    // poses.
    for (int i = 0; i < 100; ++i) director->mainLoop();
    std::vector<uint8_t> shown, hidden;
    ASSERT_TRUE(engine.readFrame(shown));
    EXPECT_TRUE(eng::PngWriter::write(std::string(TAVROX_BINARY_DIR) + "/ghost-race.png", shown, kW, kH));
    // Where the ghost's frame picture is on screen, and where the bike is.
    InGameLayer* world = screen->getRaceWorld();
    const eng::Sprite* part = ghost->getParts()[0];
    // Both positions go through the same world to screen conversion, and before the next loop, so
    // they belong to the frame just read into `shown`.
    const eng::Vec2 at = world->worldToScreen(b2Vec2(part->getPositionX(), part->getPositionY()));
    const eng::Vec2 bike = world->worldToScreen(b2Vec2(world->getHero()->getFollowBodyPosition().x,
                                                       world->getHero()->getFollowBodyPosition().y));
    // The squares compared below reach 30 points to each side of their centres. With the centres
    // more than 80 apart they can't overlap, so the ghost can't count as a change at the bike.
    ASSERT_GT(at.x - bike.x, 80.f) << "the ghost should be well ahead of the standing bike";
    ASSERT_TRUE(at.x > 0.f && at.x < float(kW) && at.y > 0.f && at.y < float(kH)) << at.x << ", " << at.y;

    // The ride's pictures share one texture, so the bike and its ghost each
    // cost one draw call, not one per picture.
    const eng::Texture2D* page = part->getTexture();
    BaseHero* hero = world->getHero();
    ASSERT_GT(hero->getImageInfoCount(), 8);
    for (int i = 0; i < hero->getImageInfoCount(); ++i)
        EXPECT_EQ(hero->getRubeImageInfoAt(i)->sprite->getTexture(), page) << "bike picture " << i;
    for (const eng::Sprite* p : ghost->getParts()) EXPECT_EQ(p->getTexture(), page);
    // Read before the next loop, while the counter still stands for a frame with the ghost in it.
    const uint64_t withGhost = director->getRenderBackend()->stats().drawCalls;

    ghost->setVisible(false);
    // Hiding takes a new frame to show, and the race moves on by that frame too. That is why the
    // pictures are compared against thresholds and not for equality.
    director->mainLoop();
    ASSERT_TRUE(engine.readFrame(hidden));
    const uint64_t withoutGhost = director->getRenderBackend()->stats().drawCalls;
    EXPECT_LE(withGhost, withoutGhost + 1) << "the ghost drew in more than one call";
    // The difference is a mean per colour byte on a scale of 0 to 255, so the ghost has to change
    // its square by more than 8 on average, while the bike's may change by less than 2.
    EXPECT_GT(difference(shown, hidden, int(at.x), int(at.y), 30), 8.0) << "nothing drawn where the ghost is";
    EXPECT_LT(difference(shown, hidden, int(bike.x), int(bike.y), 30), 2.0) << "the bike's place changed";
    // `gl` is declared before `engine` and so destroyed after it: the window is still there while
    // the engine stops.
    engine.stop();
}
