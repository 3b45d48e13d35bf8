/*
 * Searches for the assets folder from an environment value and the executable's path. The plain
 * find supplies both from the running process and may fall back to a folder compiled in.
 */
#include "desktop/AssetsRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

std::string AssetsRoot::find(const char* envValue, const std::string& executablePath) {
    std::error_code ec;
    if (envValue && envValue[0] != '\0') {
        if (fs::is_directory(envValue, ec)) return fs::absolute(envValue, ec).lexically_normal().string();
        eng::log("TAVROX_ASSETS=%s is not a folder; looking beside the executable", envValue);
    }
    if (executablePath.empty()) return "";
    fs::path dir = fs::path(executablePath).parent_path();
    // Level 0 is the executable's own folder, so up to six folders are tried. A relative path ends
    // the walk earlier, when its parent becomes empty.
    for (int level = 0; level <= kMaxLevelsUp && !dir.empty(); ++level) {
        fs::path candidate = dir / "assets";
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
        // The parent of "/" is "/" again, so going on would only test the same folder.
        if (dir == dir.root_path()) break;
        dir = dir.parent_path();
    }
    return "";
}

std::string AssetsRoot::find() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string root = find(std::getenv("TAVROX_ASSETS"), ec ? std::string() : exe.string());
#ifdef TAVROX_SOURCE_ASSETS
    // A build folder outside the checkout still finds the checkout's assets.
    if (root.empty() && fs::is_directory(TAVROX_SOURCE_ASSETS, ec)) root = TAVROX_SOURCE_ASSETS;
#endif
    return root;
}
