#pragma once
#include <cstdint>
#include <string>

// What the command line asked of the desktop host. Defaults are a normal
// windowed run.
struct HostOptions {
    bool headless = false;
    int windowWidth = 1280;  // points
    int windowHeight = 720;  // points
    bool fullscreen = false;
    int64_t frames = 0;      // stop after this many frames; 0 = run until quit
    std::string screenshot;  // PNG of the last frame, "" = none
    std::string dataDir;     // settings store folder, "" = the XDG default
    bool seedSet = false;
    uint64_t seed = 0;
    bool trace = false;
    std::string inputFile;   // scripted input timeline, "" = none
    bool help = false;
    bool race = false;       // straight into a race of the current terrain, no menus
    bool autopilot = false;  // the race drives itself (needs race)
    bool carelessRider = false;  // --rider careless: the autopilot only holds the throttle
    int64_t level = -1;      // level index of the terrain to race; -1 = as stored
    std::string terrain;     // terrain (category) key to race; "" = as stored
    std::string ride;        // ride key to race on; "" = as stored
    int assist = -1;         // --assist on|off: the assist switch for this and later runs (stored); -1 = as stored
    std::string replayFile;  // a kept run to race again (implies race), "" = none
};
