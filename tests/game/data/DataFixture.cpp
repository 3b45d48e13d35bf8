/*
 * Gives each data test a known starting state and puts the global hooks back afterwards. SetUp
 * resets the process-wide singletons, points FileUtils at the scratch folder and starts recording
 * log lines; tests then write files with writeAsset or loadData and reload the catalogue to have
 * them read. The log helpers search what was recorded since the last clear.
 */
#include "DataFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "DataWindow.h"

void DataFixture::SetUp() {
    DataWindow::ensure(320.f, 568.f);
    eng::SettingsStore::getInstance()->resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    auto backend = std::make_unique<eng::NullAudioBackend>();
    // Taken before the move below, which hands ownership to the engine. The fixture only borrows
    // the backend, so the pointer is good as long as the engine keeps it.
    audio = backend.get();
    eng::AudioEngine::getInstance()->setBackend(std::move(backend));

    _dir = _tmp.path().string();
    eng::FileUtils::getInstance()->setSearchPaths({_dir});

    logs.clear();
    // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    // Comes last, when store, window, audio and log sink are in place.
    CommonSettings::resetForTests();
}

void DataFixture::TearDown() {
    eng::setLogSink(nullptr);
    eng::FileUtils::getInstance()->setSearchPaths({});
}

void DataFixture::writeAsset(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(_dir) / name;
    // Lets a name contain subfolders that do not exist yet.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode writes the bytes unchanged on each platform, which deliberately broken content
    // needs.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void DataFixture::useRealAssets() {
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
}

void DataFixture::reloadCatalogue() { GameSettingsSingleton::resetForTests(); }

void DataFixture::loadData(const std::string& gamedata, const std::string& motoxlist) {
    writeAsset("gamedata.json", gamedata);
    writeAsset("motoxlist.json",
               motoxlist.empty() ? R"({"category":[{"key":"free","cost":{"coins":0}}]})"
                                 : motoxlist);
    // Both files must be on disk before the reload.
    reloadCatalogue();
}

bool DataFixture::logged(const std::string& fragment) const {
    for (const std::string& line : logs) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> DataFixture::gameLogs() const {
    std::vector<std::string> out;
    for (const std::string& line : logs) {
        // Comparing with position 0 drops lines that start with this text but keeps those that
        // mention it later.
        if (line.rfind("host bridge", 0) != 0) out.push_back(line);
    }
    return out;
}

std::string DataFixture::allLogs() const {
    std::string all;
    for (const std::string& line : logs) all += line + "\n";
    return all;
}
