// The browser host of the game: the page hands it the URL's test flags as
// arguments, the browser owns the frame loop.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "desktop/CommandLine.h"
#include "desktop/HostOptions.h"
#include "web/WebHost.h"

int main(int argc, char** argv) {
    CommandLine commandLine;
    HostOptions options;
    if (!commandLine.parse(argc, argv, options)) {
        std::fprintf(stderr, "tavrox: %s\n", commandLine.error().c_str());
        EM_ASM({ Module.tavroxProblem('The address asks for something the game does not know: ' + UTF8ToString($0)); },
               commandLine.error().c_str());
        return 2;
    }
    // Returns at once; the game goes on in the browser's frames.
    int code = WebHost::start(options);
    if (code != 0) EM_ASM({ Module.tavroxProblem('The game could not start (the console says why).'); });
    return code;
}
