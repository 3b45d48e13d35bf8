#pragma once
#include <memory>

#include "desktop/HostOptions.h"
#include "desktop/InputScript.h"
#include "engine/base/Ref.h"

namespace eng {
class RenderBackend;
class View;
}  // namespace eng
class DesktopView;
class InputMapper;
class RaceMode;
class Screenshot;

// One run of the game on a desktop: sets up files, settings, audio, the view
// and renderer (a window, or nothing with --headless), starts the game's
// application object and drives the frame loop until --frames, the game's
// end, the window closing, or (with --race) the end of the race, whose result
// line it prints on stdout. run() returns the process exit code.
class DesktopHost {
public:
    DesktopHost(const HostOptions& options, InputScript script);
    int run();

private:
    void setUpFilesAndSettings();
    void setUpAudio();
    int runGame();
    bool openView(eng::RefPtr<eng::View>& view, DesktopView*& window,
                  std::unique_ptr<eng::RenderBackend>& backend);
    // `race` (may be null) adds its input before each frame and ends the loop with the race.
    void loop(InputMapper& mapper, DesktopView* window, eng::RenderBackend& backend, Screenshot& shot,
              RaceMode* race);

    HostOptions _options;
    InputScript _script;
    bool _windowed;
};
