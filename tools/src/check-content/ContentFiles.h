#pragma once
#include <cstddef>
#include <string>
#include <vector>

// File access for the checker: whole files with a size cap, and names the
// game resolves below its assets folder.
class ContentFiles {
public:
    // No file of ours comes near this; a larger one is not content.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    // False with `why` set when the file is missing, unreadable or too large.
    static bool read(const std::string& path, std::string& out, std::string& why);
    static bool isFile(const std::string& path);
    static bool isDirectory(const std::string& path);

    // Files below `root` whose names end in `suffix`, relative to root, sorted.
    static std::vector<std::string> listFiles(const std::string& root, const std::string& suffix);
    // Names of the folders directly inside `dir`, sorted.
    static std::vector<std::string> listFolders(const std::string& dir);

    // A name as the game uses it: relative, no ".." parts, not empty.
    static bool isAssetName(const std::string& name);
    static std::string join(const std::string& root, const std::string& name);
    // The assets folder a file belongs to: the nearest folder above it that
    // holds gamedata.json, else the folder above its "templates" folder,
    // else its own folder.
    static std::string assetsRootOf(const std::string& file);
    // `path` relative to `root` when it lies below it, else unchanged.
    static std::string relative(const std::string& root, const std::string& path);
};
