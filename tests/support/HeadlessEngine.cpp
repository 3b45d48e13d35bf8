#include "tests/support/HeadlessEngine.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"

namespace testsupport {

HeadlessEngine::HeadlessEngine() = default;
HeadlessEngine::~HeadlessEngine() = default;

void HeadlessEngine::start(const eng::Size& view) {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(view));
    _backend = std::make_unique<eng::NullRenderBackend>();
    director->setRenderBackend(_backend.get());
    eng::SettingsStore::getInstance()->resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::NullAudioBackend>());
}

void HeadlessEngine::stop() {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    eng::TextureCache::getInstance()->removeAllTextures();
    director->setRenderBackend(nullptr);
    _backend.reset();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::setLogSink(nullptr);
    eng::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace testsupport
