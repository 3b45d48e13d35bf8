/*
 * Runs a headless engine for each race test and gives it helpers to write scene files, show
 * scenes, step frames and search the log. SetUp starts the engine and then puts shared state
 * (device, random seed, tilt ring, settings) back to fixed values, so a race does not depend on
 * the one before it. A race then goes through writeAsset, show and repeated calls of frame, while
 * log lines collect in logs.
 */
#include "RaceFixture.h"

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
#include "game/race/Autopilot.h"
#include "game/race/InGameLayer.h"
#include "game/riders/BaseHero.h"
#include "tests/support/SectionScene.h"

RaceFixture::RaceFixture() = default;
RaceFixture::~RaceFixture() = default;

namespace {
// The tilt ring's write position is shared by all riders and outlives a
// race; starting each race at 0 keeps races independent of the ones before.
struct RiderRing : BaseHero {
    static void rewind() { accelerationWriteIndex = 0; }
};
}  // namespace

void RaceFixture::rewindRiderState() { RiderRing::rewind(); }

void RaceFixture::SetUp() {
    _engine.start(eng::Size(960.f, 540.f));
    eng::Device::resetForTests();
    eng::Device::setAccelerometerEnabled(true);
    eng::Random::seed(1);
    rewindRiderState();

    scratch = _scratchDir.path().string();
    // With the scratch folder first, a file written by writeAsset hides a shipped asset of the
    // same relative name.
    eng::FileUtils::getInstance()->setSearchPaths({scratch, TAVROX_SOURCE_DIR "/assets"});
    logs.clear();
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();
}

void RaceFixture::TearDown() {
    _engine.stop();
}

void RaceFixture::writeAsset(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(scratch) / name;
    // Names may contain folders, as in "scenes/straight.json", and ofstream creates files but not
    // folders.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // method returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string RaceFixture::flatSection(float length, float y, int coins, float finishAt) {
    return testsupport::flatSectionScene(length, y, coins, finishAt);
}

void RaceFixture::show(eng::Scene* scene) {
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void RaceFixture::frame(Autopilot* pilot, InGameLayer* world) {
    // The pilot goes first, so its input is in place when this frame runs; it judges the world as
    // the last frame left it.
    if (pilot) pilot->drive(world);
    eng::Director::getInstance()->mainLoop();
}

bool RaceFixture::logged(const std::string& fragment) const {
    for (const auto& line : logs)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

std::string RaceFixture::allLogs() const {
    std::string all;
    for (const auto& line : logs) all += line + "\n";
    return all;
}

bool RaceFixture::haveRaceContent() const {
    return std::filesystem::exists(TAVROX_SOURCE_DIR "/assets/templates/terrains/rolling_hills.json") &&
           std::filesystem::exists(TAVROX_SOURCE_DIR "/assets/templates/levels/finish_00.json");
}
