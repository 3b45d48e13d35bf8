// Plays the phone host answering an advert request after the game's process
// has begun to exit: main returns, the statics (the game catalogue and the
// log among them) are destroyed, and only then do the host's "loaded" and
// "shown" answers arrive. Prints what the game logged before and after; a
// sanitizer build aborts on any touch of a destroyed object.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/host/AdCallbackTable.h"

namespace {

int64_t loadedWire = 0;
int64_t shownWire = 0;

// Runs after every static made later in main has been destroyed.
void hostAnswersAfterExit() {
    std::printf("statics destroyed\n");
    std::fflush(stdout);
    AdCallbackTable::dispatch(loadedWire, 1);
    AdCallbackTable::dispatch(shownWire, 1);
    std::printf("host done\n");
    std::fflush(stdout);
}

}  // namespace

int main() {
    // Registered before any of the game's statics exist, so it is called
    // after all of them are gone.
    if (std::atexit(hostAnswersAfterExit) != 0) return 3;

    // A sink that keeps state on the heap, as a real one does (the host's
    // log writer): a destroyed sink is a freed one.
    const std::string tag = "game log (kept by the probe's sink): ";
    eng::setLogSink([tag](const std::string& line) {
        std::printf("%s%s\n", tag.c_str(), line.c_str());
        std::fflush(stdout);
    });
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});

    GameSettingsSingleton* game = GameSettingsSingleton::getInstance();
    if (!game) return 4;
    loadedWire = AdCallbackTable::remember(&GameSettingsSingleton::onInterstitialLoaded);
    shownWire = AdCallbackTable::remember(&GameSettingsSingleton::onInterstitialShown);
    AdCallbackTable::dispatch(loadedWire, 1);
    std::printf("ready before exit: %d\n", game->isInterstitialReady() ? 1 : 0);
    std::fflush(stdout);
    return 0;
}
