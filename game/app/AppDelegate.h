#pragma once
#include "engine/director/Application.h"

// The game's application object: the engine calls it at launch and on every
// background / foreground transition. It keeps no state of its own.
class AppDelegate : public eng::Application {
public:
    // Posted, with no sender, each time the app goes to the background.
    static constexpr const char* kEnterBackground = "enter background";
    static constexpr const char* kWindowTitle = "My Game";
    static constexpr double kFrameInterval = 0.016666666666666666;  // s
    static constexpr float kAccelerometerInterval = 0.016666668f;    // s

    AppDelegate() = default;
    ~AppDelegate() override = default;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
