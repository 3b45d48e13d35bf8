#include "tests/support/HeadlessEngine.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"

namespace testsupport {

HeadlessEngine::HeadlessEngine() = default;

HeadlessEngine::~HeadlessEngine() {
    if (_running) stop();
}

void HeadlessEngine::start(const eng::Size& view) {
    startWith(view, std::make_unique<eng::NullRenderBackend>());
}

bool HeadlessEngine::startWithGL(const eng::Size& view) {
    auto gl = std::make_unique<eng::GLRenderBackend>();
    gl->setDrawableSize(static_cast<int>(view.width), static_cast<int>(view.height));
    // Returns before startWith touches a singleton, so after a failure the engine is as it was.
    if (!gl->isValid()) return false;
    startWith(view, std::move(gl));
    return true;
}

void HeadlessEngine::startWith(const eng::Size& view, std::unique_ptr<eng::RenderBackend> backend) {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(view));
    _backend = std::move(backend);
    director->setRenderBackend(_backend.get());
    eng::SettingsStore::getInstance()->resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    auto audio = std::make_unique<eng::NullAudioBackend>();
    // The audio engine takes ownership, so this bare pointer is good only until stop() removes the
    // backend.
    _audio = audio.get();
    eng::AudioEngine::getInstance()->setBackend(std::move(audio));
    _view = view;
    _running = true;
}

void HeadlessEngine::stop() {
    eng::Director* director = eng::Director::getInstance();
    // Scenes go first, then autoreleased objects, then cached textures, all while the render
    // backend still exists.
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    eng::TextureCache::getInstance()->removeAllTextures();
    // The director must let go of its bare pointer before the backend is freed on the next line.
    director->setRenderBackend(nullptr);
    _backend.reset();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    _audio = nullptr;
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::setLogSink(nullptr);
    eng::FileUtils::getInstance()->setSearchPaths({});
    _running = false;
}

bool HeadlessEngine::readFrame(std::vector<uint8_t>& rgba) const {
    int w = 0, h = 0;
    // The null test makes this false before a start and after a stop.
    return _backend && _backend->readPixels(rgba, w, h) && w == static_cast<int>(_view.width) &&
           h == static_cast<int>(_view.height);
}

}  // namespace testsupport
