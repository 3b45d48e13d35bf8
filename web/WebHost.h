#pragma once
#include <memory>
#include <string>
#include <vector>

#include "desktop/HostOptions.h"
#include "engine/base/Ref.h"

namespace eng {
class RenderBackend;
class View;
}  // namespace eng
class AppDelegate;
class Autopilot;
class DeviceTilt;
class DesktopView;
class InputMapper;
class RaceMode;
class Trace;

// One run of the game in a browser: the settings store in the persistent
// data folder, SDL's canvas window with a WebGL 1 context, the shared input
// mapping (touch, mouse, keys) plus device tilt, and the game's application
// object; the browser calls frame() on its beat. With ?race the race-result
// line goes to the console when the race or ?frames ends.
class WebHost {
public:
    // 0, or the exit code when the game cannot start.
    static int start(const HostOptions& options);
    // The running host; null before start or after the run ended.
    static WebHost* get();

    explicit WebHost(const HostOptions& options);
    ~WebHost();

    // One frame, on the browser's call.
    void frame();
    // The browser's back gesture: the phone's back key.
    void backKey();
    // Text for the browser tests: the scene, race state, bike angle, coins.
    std::string describe() const;

private:
    bool open();
    bool startGame();
    void finish();
    void drivePilot();

    HostOptions _options;
    std::unique_ptr<AppDelegate> _app;
    eng::RefPtr<eng::View> _view;
    DesktopView* _window = nullptr;
    std::unique_ptr<eng::RenderBackend> _backend;
    std::unique_ptr<InputMapper> _mapper;
    std::unique_ptr<DeviceTilt> _tilt;
    std::unique_ptr<Trace> _trace;
    std::unique_ptr<RaceMode> _race;
    std::unique_ptr<Autopilot> _pilot;
    bool _piloting = false;
    long long _frameNo = 0;
    bool _ended = false;
    std::vector<double> _frameTimes;  // ms inside each frame, with ?frames only
};
