/*
 * Turns a relative asset name into a path and loads that file whole. A lookup checks the text of
 * the name, tries the search roots in order, then compares real paths so that a link leading out
 * of a root is passed over. The reading methods hand the resolved path to one template that serves
 * both strings and byte vectors. The search paths and their cached real paths are parallel lists
 * and must stay the same length. The get methods return an empty result on failure, just as they
 * do for an empty file.
 */
#include "engine/files/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"

namespace eng {

namespace {

// stat follows symbolic links, so a link to a regular file passes here; where it leads is checked
// later.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// realpath needs an existing path; any failure comes back as "", which callers treat as a refusal.
std::string canonical(const std::string& path) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return {};
    return buffer;
}

// True when `path` is `root` itself or lies below it (both canonical).
bool isInside(const std::string& path, const std::string& root) {
    // "/" already ends in the separator, so the general test below would look for a second slash
    // at index 1 and fail.
    if (root == "/") return !path.empty() && path[0] == '/';
    // The separator test stops sibling folders with a shared prefix: for root "/data/assets", the
    // path "/data/assets2/x" matches 12 characters but has '2' at index 12.
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

std::string joinPath(const std::string& root, const std::string& name) {
    if (root.empty() || root.back() == '/') return root + name;
    return root + "/" + name;
}

template <class Buffer>
bool readInto(const std::string& path, Buffer& out, std::size_t maxBytes) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        eng::log("files: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Asking the open handle rather than the path again ties the type and size to the very file
    // being read.
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        eng::log("files: %s is not a regular file", path.c_str());
        std::fclose(f);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        eng::log("files: %s is %lld bytes, above the %zu byte cap; not read", path.c_str(),
                 static_cast<long long>(st.st_size), maxBytes);
        std::fclose(f);
        return false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    // A zero-byte file skips the read, since there is no first element to point at, and still
    // counts as a success.
    std::size_t got = out.empty() ? 0 : std::fread(&out[0], 1, out.size(), f);
    // A file that grows while we read is cut at the size we saw; one that
    // shrinks is an error.
    bool ok = got == out.size() && !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        eng::log("files: short read of %s", path.c_str());
        out.clear();
    }
    return ok;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    _searchPaths.clear();
    _realRoots.clear();
    // Counted here too, so that setting an empty list also changes the version.
    ++_searchPathsVersion;
    for (auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& dir) {
    if (dir.empty()) {
        eng::log("files: empty search path ignored");
        return;
    }
    if (dir.find('\0') != std::string::npos) {
        eng::log("files: search path with a NUL byte ignored");
        return;
    }
    _searchPaths.push_back(dir);
    // The blank entry keeps both lists index-aligned; the real path is filled in by the first
    // lookup that finds a file here.
    _realRoots.emplace_back();
    ++_searchPathsVersion;
}

std::string FileUtils::assetsRoot() const { return _searchPaths.empty() ? std::string() : _searchPaths.front(); }

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole segments are compared: "a/../b" is refused at its second segment, while "a..b"
        // passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeRelativeName(name)) {
        // Printing stops at a NUL, which is fine for the log.
        eng::log("files: refused file name '%s' (leaves the asset folders)", name.c_str());
        return {};
    }
    for (std::size_t i = 0; i < _searchPaths.size(); ++i) {
        const std::string& root = _searchPaths[i];
        std::string path = joinPath(root, name);
        if (!isRegularFile(path)) continue;
        std::string& realRoot = _realRoots[i];
        if (realRoot.empty()) realRoot = canonical(root);
        std::string realPath = canonical(path);
        // An empty real root means it could not be resolved; the next lookup tries again. A
        // refusal here still lets later roots supply the file.
        if (realRoot.empty() || realPath.empty() || !isInside(realPath, realRoot)) {
            eng::log("files: refused '%s': it resolves outside %s", name.c_str(), root.c_str());
            continue;
        }
        return path;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name), out;
    if (path.empty()) {
        // A refused name was already logged during the lookup, so this avoids a second line for
        // it.
        if (isSafeRelativeName(name)) eng::log("files: %s not found", name.c_str());
        return out;
    }
    readInto(path, out, _maxFileBytes);
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> out;
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        if (isSafeRelativeName(name)) eng::log("files: %s not found", name.c_str());
        return out;
    }
    readInto(path, out, _maxFileBytes);
    return out;
}

bool FileUtils::readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes) {
    return readInto(path, out, maxBytes);
}

}  // namespace eng
