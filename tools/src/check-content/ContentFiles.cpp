/*
 * File system helpers for the content checks: reading with a size limit, listing, and turning
 * paths into an assets root plus a name below it. Errors come back as a false result, a reason
 * text or a shorter list, since the file system queries use error codes and not exceptions.
 */
#include "ContentFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

bool ContentFiles::read(const std::string& path, std::string& out, std::string& why) {
    // Cleared before the checks, so a path that fails them does not leave an earlier file's
    // content in `out`.
    out.clear();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = "is missing";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        why = "cannot be read";
        return false;
    }
    // Tested before reading, so an oversized file is never loaded; one of exactly the limit is
    // accepted.
    if (size > kMaxFileBytes) {
        why = "is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "cannot be read";
        return false;
    }
    return true;
}

bool ContentFiles::isFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool ContentFiles::isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::string> ContentFiles::listFiles(const std::string& root,
                                                 const std::string& suffix) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // A root that cannot be opened sets `ec` and gives an empty list. An error further on ends the
    // walk and keeps the names found so far.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fe;
        // With its own error code, an entry that cannot be queried is skipped without ending the
        // walk.
        if (!it->is_regular_file(fe)) continue;
        const std::string name = it->path().filename().string();
        // The match is case-sensitive: ".png" does not find "A.PNG".
        if (name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        out.push_back(fs::relative(it->path(), root, fe).generic_string());
    }
    // Directory order is unspecified, so sorting keeps the results in the same order from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ContentFiles::listFolders(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fe;
        if (it->is_directory(fe)) out.push_back(it->path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool ContentFiles::isAssetName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    // Compares whole path parts: "a/../b" is refused, while "a..b/c" is allowed.
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

std::string ContentFiles::join(const std::string& root, const std::string& name) {
    // An absolute `name` would replace the root altogether: joining "r" and "/x" gives "/x".
    return (fs::path(root) / name).string();
}

std::string ContentFiles::assetsRootOf(const std::string& file) {
    std::error_code ec;
    fs::path p = fs::absolute(file, ec).lexically_normal();
    fs::path dir = p.parent_path();
    // Climbs from the file's folder to the nearest one holding gamedata.json.
    for (fs::path d = dir; !d.empty(); d = d.parent_path()) {
        if (fs::is_regular_file(d / "gamedata.json", ec)) return d.string();
        // The top folder is its own parent, so without this the loop would not end.
        if (d == d.parent_path()) break;
    }
    // Reached only when no folder above has gamedata.json, so such a file higher up wins over a
    // nearer templates folder. Here "/a/templates/levels/x.json" gives "/a".
    for (fs::path d = dir; !d.empty(); d = d.parent_path()) {
        if (d.filename() == "templates") return d.parent_path().string();
        if (d == d.parent_path()) break;
    }
    return dir.string();
}

std::string ContentFiles::relative(const std::string& root, const std::string& path) {
    std::error_code ec;
    fs::path r = fs::absolute(root, ec).lexically_normal();
    fs::path p = fs::absolute(path, ec).lexically_normal();
    // Works on the text of the paths, so symbolic links are not resolved.
    fs::path rel = p.lexically_relative(r);
    // A leading ".." means that the path lies outside the root, and it is then returned as given.
    if (rel.empty() || *rel.begin() == "..") return path;
    return rel.generic_string();
}
