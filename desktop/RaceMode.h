#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "desktop/HostOptions.h"
#include "engine/base/Ref.h"

namespace eng {
class EventDispatcher;
}
class Autopilot;
class RaceRunner;

// --race: after launch, goes straight into a race of the chosen terrain and
// level (--terrain, --level, else as stored), optionally driven by the
// autopilot, and prints the race-result line when it ends.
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
    // The finish line was touched or the rider fell.
    bool isOver() const;
    void report(std::FILE* out) const;

private:
    HostOptions _options;
    eng::EventDispatcher& _dispatcher;
    float _viewWidth, _viewHeight;
    eng::RefPtr<RaceRunner> _runner;
    std::unique_ptr<Autopilot> _autopilot;
    std::string _error;
};
