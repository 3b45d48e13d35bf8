#pragma once
#include "engine/director/GLContextAttrs.h"

namespace eng {

// The game's application object. The host constructs exactly one, calls
// initGLContextAttrs before it opens the window, applicationDidFinishLaunching
// once the engine is ready, and the background/foreground pair as the
// platform reports them.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one constructed (nullptr before or after its life).
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // false when the game cannot start; the host then quits.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
