#pragma once
#include <gtest/gtest.h>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Scene;
}  // namespace eng
class Autopilot;
class GameLayer;
class LevelDef;

// Headless race screens: a 960 x 540 view, the null renderer and audio, an
// in-memory store, the shipped assets behind a scratch folder for the
// tests' own scene files, captured log lines.
class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture();
    ~ScreenFixture() override;
    void SetUp() override;
    void TearDown() override;

    void writeAsset(const std::string& name, const std::string& text);
    // A flat section `length` m long: ground chain, entry sensor, `coins`
    // coin bonuses from x = 10 m on, and with `finishAt` > 0 a finish line there.
    static std::string flatSection(float length, int coins, float finishAt);
    // Two flat sections, `coins` bonuses on the first, the finish on the
    // second; made the catalogue's current level at `index` of the current terrain.
    LevelDef& useFlatLevel(int coins, int index = 0);

    // Makes a race screen scene and runs it; returns the screen.
    GameLayer* startScreen();
    // The screen of the running scene (it changes on restart and the like).
    GameLayer* runningScreen() const;
    // One frame: the autopilot's input (when given), then the engine's frame.
    void frame(Autopilot* pilot = nullptr);
    // Frames until `done` or `limit`; true when done.
    template <class Done>
    bool runUntil(Done done, int limit, Autopilot* pilot = nullptr) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame(pilot);
        }
        return done();
    }

    bool logged(const std::string& fragment) const;

    std::vector<std::string> logs;
    std::string scratch;

private:
    testsupport::TempDir _scratchDir{"tavrox-screen"};
    testsupport::HeadlessEngine _engine;
};
