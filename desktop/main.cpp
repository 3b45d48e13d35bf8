// The desktop host of the game: a window (or none with --headless), the
// engine's backends, and a phone's input played with mouse and keys.
#include <cstdio>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "desktop/CommandLine.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"
#include "desktop/InputScript.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Decoded pictures are big buffers that live until they are on the GPU.
    // A fixed threshold keeps each in its own mapping, so its memory goes back
    // when it is freed; glibc's moving threshold would put the next ones on
    // the heap, which keeps freed memory.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
