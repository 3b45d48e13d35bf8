#pragma once
// The engine and catalogue set up the way every race benchmark needs them:
// no window, no sound, no log, a fresh store, the checkout's assets.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/GameSettingsSingleton.h"

namespace benchsupport {

// $TAVROX_ASSETS, else the checkout's assets folder above the executable.
inline std::string findAssets() {
    if (const char* env = std::getenv("TAVROX_ASSETS")) return env;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (int up = 0; !ec && up < 6 && !p.empty(); ++up) {
        p = p.parent_path();
        if (std::filesystem::exists(p / "assets" / "gamedata.json")) return (p / "assets").string();
    }
    return "assets";
}

inline void setUpRaceEngine(eng::RenderBackend& backend, const eng::Size& window) {
    eng::setLogSink([](const std::string&) {});
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(window));
    director->setRenderBackend(&backend);
    eng::Device::setAccelerometerEnabled(true);
    eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::NullAudioBackend>());
    eng::SettingsStore::getInstance()->resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({findAssets()});
    GameSettingsSingleton::resetForTests();
}

}  // namespace benchsupport
