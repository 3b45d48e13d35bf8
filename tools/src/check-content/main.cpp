// check-content [ASSETS_DIR | FILE...]: checks the game's content the way
// the game will read it and prints one line per problem. Exit status 0 when
// there is none, 1 otherwise, 2 for a wrong command line.
#include "ContentChecker.h"
#include "ContentFiles.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(stderr, "usage: check-content ASSETS_DIR | FILE...\n");
        return 2;
    }
    try {
        ContentChecker checker;
        if (argc == 2 && ContentFiles::isDirectory(argv[1])) {
            checker.checkAssetsFolder(argv[1]);
        } else {
            for (int i = 1; i < argc; ++i) checker.checkFile(argv[i]);
        }
        for (const std::string& line : checker.problems().lines()) std::printf("%s\n", line.c_str());
        return checker.problems().empty() ? 0 : 1;
    } catch (const std::exception& e) {
        // Nothing here throws by design; a failure is still a problem, not a crash.
        std::printf("check-content: internal failure: %s\n", e.what());
    } catch (...) {
        std::printf("check-content: internal failure\n");
    }
    return 1;
}
