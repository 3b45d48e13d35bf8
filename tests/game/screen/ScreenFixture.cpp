/*
 * Sets up and steps race screens without a window. `SetUp` starts the engine and puts state that
 * outlives a test, such as the random seed, the settings and the catalogue, back to a known start.
 * A test then installs a level with `useFlatLevel`, builds its screen with `startScreen` and moves
 * on through `frame`. The level has to be in place before the screen is made, since the race is
 * built from the catalogue's current level.
 */
#include "ScreenFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/riders/BaseHero.h"
#include "tests/support/SectionScene.h"

ScreenFixture::ScreenFixture() = default;
ScreenFixture::~ScreenFixture() = default;

namespace {
// The tilt ring's write position is shared by all riders and outlives a race.
struct RiderRing : BaseHero {
    // Deriving from BaseHero gives access to its static write index; no rider is created for it.
    static void rewind() { accelerationWriteIndex = 0; }
};
}  // namespace

void ScreenFixture::SetUp() {
    _engine.start(eng::Size(960.f, 540.f));
    eng::Device::resetForTests();
    eng::Device::setAccelerometerEnabled(true);
    // A fixed seed makes the random draws the same in each run, so that two races with the same
    // input can be compared.
    eng::Random::seed(1);
    RiderRing::rewind();

    scratch = _scratchDir.path().string();
    eng::FileUtils::getInstance()->setSearchPaths({scratch, TAVROX_SOURCE_DIR "/assets"});
    logs.clear();
    // The old lines are dropped before the sink is set, so `logged` finds only what was written
    // from this point of the set-up on.
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();
}

void ScreenFixture::TearDown() {
    _engine.stop();
}

void ScreenFixture::writeAsset(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(scratch) / name;
    // The name may contain folders: "scenes/straight.json" needs `scenes` to exist before the file
    // can be opened.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // engine reads it. A file of the same name is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ScreenFixture::flatSection(float length, int coins, float finishAt) {
    return testsupport::flatSectionScene(length, -0.2f, coins, finishAt);
}

LevelDef& ScreenFixture::useFlatLevel(int coins, int index) {
    writeAsset("scenes/straight.json", flatSection(80.f, coins, 0.f));
    writeAsset("scenes/finish.json", flatSection(60.f, 0, 30.f));
    auto level = std::make_unique<LevelDef>();
    level->index = index;
    // Marked as generated, so no best run is kept for it. A test that needs one clears the flag
    // through the returned reference before it starts the screen.
    level->generated = true;
    for (const char* file : {"scenes/straight.json", "scenes/finish.json"}) {
        auto section = std::make_unique<TerrainSectionDef>();
        section->jsonfile = file;
        section->imgfile = "images/terrain/meadow_ground.png";
        level->sections.push_back(std::move(section));
    }
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    CommonSettings::getInstance()->setCurrentLevelIndex(catalogue->getCurrentCategory(), index);
    catalogue->dropCurrentLevel();
    catalogue->ownedLevel = std::move(level);
    // Taken from the new owner, as `level` is null after the move. This pointer, and the reference
    // returned, hold only until the catalogue's level is replaced.
    catalogue->currentLevel = catalogue->ownedLevel.get();
    return *catalogue->currentLevel;
}

GameLayer* ScreenFixture::startScreen() {
    GameLayer* layer = nullptr;
    eng::Scene* scene = GameLayer::scene(&layer);
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    frame();
    return layer;
}

GameLayer* ScreenFixture::runningScreen() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // Only direct children of the scene are looked at. A scene without a race screen, such as a
    // menu, gives null.
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<GameLayer*>(child)) return layer;
    return nullptr;
}

void ScreenFixture::frame(Autopilot* pilot) {
    if (pilot) {
        // Looked up afresh in each frame, because a restart puts another screen in place. Input
        // goes in before the loop, so the frame that follows can already act on it; without a race
        // screen the pilot gets a null world.
        GameLayer* screen = runningScreen();
        pilot->drive(screen ? screen->getRaceWorld() : nullptr);
    }
    eng::Director::getInstance()->mainLoop();
}

bool ScreenFixture::logged(const std::string& fragment) const {
    for (const auto& line : logs)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}
