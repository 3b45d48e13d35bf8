// The game-data files: the catalogue built from any text never crashes, and
// the levels it hands out (premade or assembled) are sound records.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/settings/SettingsStore.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/LevelRecipe.h"

namespace {
std::string gDir;

// Every singleton built again from what the folder holds now.
void freshStart() {
    eng::SettingsStore::getInstance()->resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string&) {});
    eng::Director::getInstance()->setView(eng::HeadlessView::create(eng::Size(960.f, 540.f)));
    // tmpfs where there is one: the store syncs what it writes, and a disk
    // would make every execution wait for that.
    std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                       "/tavrox-fuzz-data-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    gDir = tmpl;
    std::atexit([] { std::system(("rm -rf '" + gDir + "'").c_str()); });
    eng::FileUtils::getInstance()->setSearchPaths({gDir});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both data files from the same bytes: each reads the members it knows.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(gDir + "/" + GameSettingsSingleton::kGameDataFile, std::ios::binary | std::ios::trunc) << text;
    std::ofstream(gDir + "/" + GameSettingsSingleton::kRideListFile, std::ios::binary | std::ios::trunc) << text;
    // As a fresh start each time: nothing of the last input's catalogue stays.
    freshStart();
    GameSettingsSingleton* game = GameSettingsSingleton::getInstance();
    FUZZ_CHECK(game->getTotalStars() >= 0);
    for (int index : {0, 1, 7}) {
        std::unique_ptr<LevelDef> level = game->buildRandomLevel(LevelRecipe{game->getCurrentCategory(), index, 7u});
        if (level) for (const auto& section : level->sections) FUZZ_CHECK(section != nullptr);
    }
    LevelDef* current = game->getCurrentLevel(false);
    if (current) {
        for (const auto& section : current->sections) FUZZ_CHECK(section != nullptr);
    }
    // This input's catalogue is freed within its own run: an input that
    // leaves more allocations than it frees makes libFuzzer run it a second
    // time to look for a leak.
    ::unlink((gDir + "/" + GameSettingsSingleton::kGameDataFile).c_str());
    ::unlink((gDir + "/" + GameSettingsSingleton::kRideListFile).c_str());
    freshStart();
    return 0;
}
