#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "desktop/HostOptions.h"
#include "engine/base/Ref.h"
#include "game/race/RaceResult.h"

namespace eng {
class EventDispatcher;
}
class Autopilot;
class BestRun;
class GameLayer;

// --race: after launch, goes straight into the race screen for the chosen
// terrain and level (--terrain, --level, else as stored), optionally driven
// by the autopilot. The race is over when its game-over dialog opens; the
// race-result line says how it went.
class RaceMode {
public:
    RaceMode(const HostOptions& options, eng::EventDispatcher& dispatcher, float viewWidth,
             float viewHeight);
    ~RaceMode();

    // Stores the chosen terrain and level and replaces the running scene with
    // the race. False (see error()) for a terrain key the game does not know.
    bool start();
    const std::string& error() const { return _error; }
    // Once a frame before the game's frame: the autopilot's input.
    void beforeFrame();
    // The game-over dialog has opened.
    bool isOver() const;
    void report(std::FILE* out) const;
    // Races this kept run's level with its controls instead (before start()).
    void setReplay(std::shared_ptr<const BestRun> run, const std::string& name);

private:
    HostOptions _options;
    eng::EventDispatcher& _dispatcher;
    float _viewWidth, _viewHeight;
    // The race screen shown now; the screen it replaces stops being watched.
    GameLayer* currentScreen() const;
    RaceResult resultOf(const GameLayer& screen) const;
    // race-level terrain=<key> index=<n> seed=<n|premade> sections=<scene,...>
    void printLevel(std::FILE* out) const;

    eng::RefPtr<GameLayer> _screen;
    bool _over = false;
    RaceResult _final;  // frozen when the game-over dialog opened
    long long _frames = 0;
    std::unique_ptr<Autopilot> _autopilot;
    std::string _error;
    std::shared_ptr<const BestRun> _replay;
    std::string _replayName;
};
