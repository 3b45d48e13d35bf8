/*
 * Puts the engine's process-wide state into a known condition for one world test and takes it down
 * again. SetUp resets or replaces the director and its view, the notifications, the audio backend,
 * the search paths and the log sink; TearDown undoes this so that the next test starts fresh. The
 * write helpers fill the same scratch folder that FileUtils searches, and the log helpers read
 * what the sink collected.
 */
#include "WorldFixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextureCache.h"

void WorldFixture::SetUp() {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(eng::Size(960.f, 540.f)));
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::NullAudioBackend>());

    _dir = _tmp.path().string();
    eng::FileUtils::getInstance()->setSearchPaths({_dir});

    logs.clear();
    // The sink holds this fixture's address, so it must not outlive it: TearDown puts null in its
    // place.
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
}

void WorldFixture::TearDown() {
    // Pooled objects go first, while the view, textures and audio backend are still there for
    // their destructors.
    eng::AutoreleasePool::getInstance().clear();
    eng::Director::getInstance()->resetForTests();
    eng::Director::getInstance()->getTextureCache()->removeAllTextures();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::setLogSink(nullptr);
    eng::FileUtils::getInstance()->setSearchPaths({});
}

void WorldFixture::setWindowSize(float width, float height) {
    // A failed ASSERT returns from this helper, not from the test that called it.
    auto* view = dynamic_cast<eng::HeadlessView*>(eng::Director::getInstance()->getView());
    ASSERT_NE(view, nullptr);
    view->setFrameSize(eng::Size(width, height));
}

void WorldFixture::writeAsset(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(_dir) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void WorldFixture::writePicture(const std::string& name, int width, int height) {
    const std::filesystem::path path = std::filesystem::path(_dir) / name;
    std::filesystem::create_directories(path.parent_path());
    // Four bytes a pixel, all 200, alpha included: 64 x 64 takes 16384 bytes.
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
    ASSERT_TRUE(eng::PngWriter::write(path.string(), rgba, width, height));
}

bool WorldFixture::logged(const std::string& fragment) const {
    for (const std::string& line : logs) {
        // Lines are searched one at a time, so a fragment that spans two log lines is not found.
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string WorldFixture::allLogs() const {
    std::string all;
    for (const std::string& line : logs) all += line + "\n";
    return all;
}
