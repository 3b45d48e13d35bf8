// The desktop host of the game: a window (or none with --headless), the
// engine's backends, and a phone's input played with mouse and keys.
#include <cstdio>
#include <utility>

#include "desktop/CommandLine.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"
#include "desktop/InputScript.h"

int main(int argc, char** argv) {
    CommandLine commandLine;
    HostOptions options;
    if (!commandLine.parse(argc, argv, options)) {
        std::fprintf(stderr, "tavrox: %s (see --help)\n", commandLine.error().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(commandLine.usage("tavrox").c_str(), stdout);
        return 0;
    }
    InputScript script;
    if (!options.inputFile.empty() && !script.loadFile(options.inputFile)) {
        std::fprintf(stderr, "tavrox: %s\n", script.error().c_str());
        return 2;
    }
    return DesktopHost(options, std::move(script)).run();
}
