#pragma once
#include <gtest/gtest.h>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {
class Scene;
}  // namespace eng
class Autopilot;
class InGameLayer;
class LevelDef;
class RaceRunner;

// Headless races: a 960 x 540 view, the null renderer and audio, an
// in-memory store, the shipped assets behind a scratch folder that tests
// write their own scene files into, captured log lines.
class RaceFixture : public ::testing::Test {
protected:
    RaceFixture();
    ~RaceFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Writes a file below the scratch folder (searched before the assets).
    void writeAsset(const std::string& name, const std::string& text);
    // A flat section `length` m long at height `y` (m): ground chain, entry
    // sensor, `coins` coin bonuses from x = 10 m on, and with `finishAt` > 0
    // the finish line at that x.
    static std::string flatSection(float length, float y, int coins, float finishAt);

    // Runs `scene` as the director's scene (applied on the next frame).
    void show(eng::Scene* scene);
    // One frame: the autopilot's input (when given), then the engine's frame.
    void frame(Autopilot* pilot = nullptr, InGameLayer* world = nullptr);

    // Puts state that riders share across races back to its start.
    static void rewindRiderState();

    bool logged(const std::string& fragment) const;
    std::string allLogs() const;
    bool haveRaceContent() const;

    std::vector<std::string> logs;
    std::string scratch;

private:
    testsupport::TempDir _scratchDir{"tavrox-race"};
    testsupport::HeadlessEngine _engine;
};
