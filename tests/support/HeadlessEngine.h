#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Size.h"

namespace eng {
class NullAudioBackend;
class RenderBackend;
}

namespace testsupport {

// The engine as fixtures run it: the director on a headless view over the
// null renderer (or, for screenshots, the GL renderer of the current
// context), silent audio, a fresh settings store and notification centre.
// The user links the engine.
class HeadlessEngine {
public:
    HeadlessEngine();
    // Stops the engine if the test did not (a failed assertion returns early).
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    void start(const eng::Size& view);
    // As start, drawing with GL into the current context at the view's size;
    // false (and nothing started) when that renderer cannot work.
    bool startWithGL(const eng::Size& view);
    // Scenes, autoreleased objects, textures, backends, notifications, the
    // log sink and search paths all dropped.
    void stop();

    // The silent audio backend start installed (it records what was played).
    eng::NullAudioBackend* audio() const { return _audio; }
    // The last frame drawn, top row first: GL only, false without a frame of
    // the view's size.
    bool readFrame(std::vector<uint8_t>& rgba) const;

private:
    void startWith(const eng::Size& view, std::unique_ptr<eng::RenderBackend> backend);

    std::unique_ptr<eng::RenderBackend> _backend;
    eng::NullAudioBackend* _audio = nullptr;
    eng::Size _view;
    bool _running = false;
};

}  // namespace testsupport
