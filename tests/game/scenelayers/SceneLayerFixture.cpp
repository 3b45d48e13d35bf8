/*
 * Runs scene layers without a window, graphics or sound by pointing the engine's shared singletons
 * at null backends, a headless view and a scratch folder. SetUp installs these before a test and
 * TearDown takes them out again in an order that keeps bare pointers valid. In between, the asset
 * writers fill the folder that file lookup searches, and fingers are retained touches that a test
 * hands to a layer itself. Log lines collect in a vector that logged() searches by substring.
 */
#include "SceneLayerFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"

// Defined here because the header only forward-declares NullRenderBackend, and unique_ptr needs
// the complete type to destroy it.
SceneLayerFixture::SceneLayerFixture() = default;
SceneLayerFixture::~SceneLayerFixture() = default;

void SceneLayerFixture::SetUp() {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(eng::Size(kWidth, kHeight)));
    _backend = std::make_unique<eng::NullRenderBackend>();
    director->setRenderBackend(_backend.get());
    eng::SettingsStore::getInstance()->resetForTests();
    auto backend = std::make_unique<eng::NullAudioBackend>();
    audio = backend.get();
    eng::AudioEngine::getInstance()->setBackend(std::move(backend));

    scratch = _scratchDir.path().string();
    eng::FileUtils::getInstance()->setSearchPaths({scratch});
    logs.clear();
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    _fingers.resize(10, nullptr);
}

void SceneLayerFixture::TearDown() {
    for (eng::Touch*& t : _fingers) {
        if (t) t->release();
        t = nullptr;
    }
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    eng::TextureCache::getInstance()->removeAllTextures();
    // The director was given a bare pointer, so it is cleared before the backend is destroyed.
    director->setRenderBackend(nullptr);
    _backend.reset();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    audio = nullptr;
    // The sink captures this, so it must go before the fixture does.
    eng::setLogSink(nullptr);
    eng::FileUtils::getInstance()->setSearchPaths({});
}

void SceneLayerFixture::writeAsset(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(scratch) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void SceneLayerFixture::writePicture(const std::string& name, int w, int h) {
    const std::filesystem::path path = std::filesystem::path(scratch) / name;
    std::filesystem::create_directories(path.parent_path());
    // Four bytes per pixel, at 255 throughout, give opaque white; 2 x 3 pixels take 24 bytes.
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
    ASSERT_TRUE(eng::PngWriter::write(path.string(), px, w, h));
}

eng::Touch* SceneLayerFixture::finger(int id, const eng::Vec2& viewPoint) {
    // A reference to the slot, so the assignment below replaces the stored touch; at() throws for
    // an id outside 0 to 9.
    eng::Touch*& t = _fingers.at(static_cast<size_t>(id));
    if (t) t->release();
    t = eng::Touch::create();
    t->retain();
    t->setTouchInfo(id, viewPoint.x, viewPoint.y, kHeight);
    return t;
}

void SceneLayerFixture::moveFinger(int id, const eng::Vec2& viewPoint) {
    eng::Touch* t = _fingers.at(static_cast<size_t>(id));
    ASSERT_NE(t, nullptr);
    t->setTouchInfo(id, viewPoint.x, viewPoint.y, kHeight);
}

bool SceneLayerFixture::logged(const std::string& fragment) const {
    for (const std::string& line : logs)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}
