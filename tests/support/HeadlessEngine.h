#pragma once
#include <memory>

#include "engine/base/Size.h"

namespace eng {
class NullRenderBackend;
}

namespace testsupport {

// The engine as fixtures run it: the director on a headless view over the
// null renderer, silent audio, a fresh settings store and notification
// centre. The user links the engine.
class HeadlessEngine {
public:
    HeadlessEngine();
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    void start(const eng::Size& view);
    // Scenes, autoreleased objects, textures, backends, notifications, the
    // log sink and search paths all dropped.
    void stop();

private:
    std::unique_ptr<eng::NullRenderBackend> _backend;
};

}  // namespace testsupport
