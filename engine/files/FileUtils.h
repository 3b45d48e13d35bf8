#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Finds and reads the game's run-time files. Every name is resolved against
// the search roots (the assets folder first); a name that could reach outside
// them (absolute, "..", backslash, NUL, or a symlink leading out) is refused
// with a log line, so a modded data file cannot make us read arbitrary files.
class FileUtils {
public:
    // Whole-file reads above this size are refused: nothing we ship comes close.
    static constexpr std::size_t kDefaultMaxFileBytes = 64u * 1024u * 1024u;

    static FileUtils* getInstance();

    // Roots, searched in order. No root is set until the host sets one.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& dir);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // The first root ("" when none is set).
    std::string assetsRoot() const;
    // Changes whenever the roots change: caches of resolved names key on it.
    unsigned getSearchPathsVersion() const { return _searchPathsVersion; }

    // Path of the first regular file called `name` under a root; "" when it is
    // missing or the name is refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file as text / bytes; empty on failure (logged).
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Reads a path the caller already resolved (e.g. a fullPathForFilename
    // result), with the same size cap. False (logged) on failure.
    static bool readWholeFile(const std::string& path, std::string& out,
                              std::size_t maxBytes = kDefaultMaxFileBytes);

    void setMaxFileBytes(std::size_t bytes) { _maxFileBytes = bytes; }
    std::size_t getMaxFileBytes() const { return _maxFileBytes; }

    // True when `name` is a plain relative name that stays below its root.
    static bool isSafeRelativeName(const std::string& name);

    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

private:
    std::vector<std::string> _searchPaths;
    // Each root's real path, resolved on first use ("" until then).
    mutable std::vector<std::string> _realRoots;
    unsigned _searchPathsVersion = 0;
    std::size_t _maxFileBytes = kDefaultMaxFileBytes;
};

}  // namespace eng
