#include "RaceFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string RaceFixture::flatSection(float length, float y, int coins, float finishAt) {
    std::ostringstream s;
    s << R"({"gravity": {"x": 0, "y": -10}, "body": [)";
    s << R"({"name": "terrain", "type": 0, "position": {"x": 0, "y": 0}, "fixture": [)"
      << R"({"name": "ground", "friction": 1, "chain": {"vertices": {"x": [-12, )" << length * 0.5f << ", "
      << length << R"(], "y": [)" << y << ", " << y << ", " << y << "]}}}]},";
    s << R"({"name": "enterSectionSensor", "type": 0, "position": {"x": -3.5, "y": )" << y + 5
      << R"(}, "fixture": [{"name": "sensor", "sensor": true, "polygon": {"vertices": )"
      << R"({"x": [-0.5, 0.5, 0.5, -0.5], "y": [-10, -10, 10, 10]}}}]})";
    for (int i = 0; i < coins; ++i) {
        s << R"(, {"name": "bonus", "type": 0, "position": {"x": )" << 10 + 2 * i << R"(, "y": )" << y + 1.1f
          << R"(}, "fixture": [{"name": "bonus", "sensor": true, "circle": {"radius": 0.35, "center": 0}}]})";
    }
    if (finishAt > 0.f) {
        s << R"(, {"name": "finishLine", "type": 0, "position": {"x": )" << finishAt << R"(, "y": )" << y
          << R"(}, "fixture": [{"name": "finishSensor", "sensor": true, "polygon": {"vertices": )"
          << R"({"x": [-0.3, 0.3, 0.3, -0.3], "y": [0, 0, 6, 6]}}}]})";
    }
    s << R"(], "image": [)";
    bool first = true;
    for (int i = 0; i < coins; ++i) {
        s << (first ? "" : ", ") << R"({"name": "coin", "file": "images/obj/Bonuses/anim/coin.png", "body": )"
          << 2 + i << R"(, "center": 0, "scale": 0.7, "renderOrder": 2})";
        first = false;
    }
    if (finishAt > 0.f) {
        s << (first ? "" : ", ") << R"({"name": "finish", "file": "images/obj/Finish/finish_line.png", "body": )"
          << 2 + coins << R"(, "center": {"x": 0, "y": 3}, "scale": 6, "renderOrder": 3})";
    }
    s << "]}";
    return s.str();
}

void RaceFixture::show(eng::Scene* scene) {
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void RaceFixture::frame(Autopilot* pilot, InGameLayer* world) {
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
