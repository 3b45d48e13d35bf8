/*
 * Sets up the engine's shared singletons before a test and clears them after it, so that each test
 * starts afresh. SetUp puts the view and the null backends in place before it runs a scene and one
 * frame; TearDown empties the pool and the texture cache while the render backend still exists,
 * and only then drops it. In between, a test writes a list, runs frames, taps points and reads
 * back the clicks and log lines gathered since SetUp.
 */
#include "SelectionFixture.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"

// Defined here, where NullRenderBackend is a complete type: the header only forward-declares it,
// and the unique_ptr needs the full type to delete it.
SelectionFixture::SelectionFixture() = default;
SelectionFixture::~SelectionFixture() = default;

void SelectionFixture::SetUp() {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(eng::Size(960.f, 540.f)));
    _backend = std::make_unique<eng::NullRenderBackend>();
    director->setRenderBackend(_backend.get());
    eng::SettingsStore::getInstance()->resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    auto audio = std::make_unique<eng::NullAudioBackend>();
    // Taken before the move, which leaves `audio` null.
    _audio = audio.get();
    eng::AudioEngine::getInstance()->setBackend(std::move(audio));
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    logs.clear();
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    CommonSettings::resetForTests();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder carries the test's name without its suite, so equally named tests in two suites
    // would share it.
    _scratch = std::string(TAVROX_BINARY_DIR) + "/selection-tests/" + info->name();
    std::filesystem::create_directories(_scratch);
    scene = eng::Scene::create();
    director->runWithScene(scene);
    director->mainLoop();
}

void SelectionFixture::TearDown() {
    if (HasFailure())
        for (const std::string& line : logs) std::fprintf(stderr, "log: %s\n", line.c_str());
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    eng::TextureCache::getInstance()->removeAllTextures();
    // The director holds a bare pointer, so it must let go before the backend is deleted.
    director->setRenderBackend(nullptr);
    _backend.reset();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    _audio = nullptr;
    eng::NotificationCenter::getInstance()->resetForTests();
    // The sink captures this fixture and must not outlive it.
    eng::setLogSink(nullptr);
    eng::FileUtils::getInstance()->setSearchPaths({});
}

void SelectionFixture::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
}

void SelectionFixture::tapAt(const eng::Vec2& p) {
    const float h = eng::Director::getInstance()->getWinSize().height;
    const intptr_t ids[] = {1};
    const float xs[] = {p.x};
    // Touches count y from the top: in the 540-high view, a GL y of 100 goes in as 440.
    const float ys[] = {h - p.y};
    eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
    d->handleTouchesBegin(1, ids, xs, ys);
    d->handleTouchesEnd(1, ids, xs, ys);
}

eng::Vec2 SelectionFixture::centreOf(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width * 0.5f, s.height * 0.5f));
}

std::string SelectionFixture::writeList(const std::string& name, const std::string& json) {
    // The temporary stream closes at the end of the statement, so the list is complete on disk
    // before a view reads it.
    std::ofstream(_scratch + "/" + name) << json;
    // Files are read only from the search paths.
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets", _scratch});
    return name;
}

int SelectionFixture::clickPlays() const {
    return _audio ? _audio->effectPlayCount("sounds/click.mp3") : 0;
}

bool SelectionFixture::logged(const std::string& part) const {
    for (const std::string& line : logs)
        if (line.find(part) != std::string::npos) return true;
    return false;
}
