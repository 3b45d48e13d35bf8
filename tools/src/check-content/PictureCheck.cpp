/*
 * Judges a picture once and remembers the result by its full path. look() does the work and logs
 * what is wrong with the picture itself; check, require and size all go through it, so they may be
 * called in any order.
 */
#include "PictureCheck.h"

#include "ContentFiles.h"
#include "engine/render/Image.h"

#include <cstdint>

const PictureCheck::Result& PictureCheck::look(const std::string& root, const std::string& name) {
    const std::string path = ContentFiles::join(root, name);
    auto found = _seen.find(path);
    if (found != _seen.end()) return found->second;
    // The entry exists before the tests, so each early return below leaves its status stored.
    // References into a std::map stay valid when others are added.
    Result& r = _seen[path];
    if (!ContentFiles::isAssetName(name) || !ContentFiles::isFile(path)) {
        r.status = Status::Missing;
        return r;
    }
    // Bad until the picture has decoded: the early returns below rely on it.
    r.status = Status::Bad;
    std::string data, why;
    if (!ContentFiles::read(path, data, why)) {
        _log.add(name, why);
        return r;
    }
    int w = 0, h = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    // The header gives the size cheaply, so a picture with huge sides is refused before its pixels
    // are decoded.
    if (!eng::Image::readPngHeader(bytes, data.size(), w, h)) {
        _log.add(name, "is not a PNG picture");
        return r;
    }
    if (w > eng::Image::kMaxDimension || h > eng::Image::kMaxDimension) {
        _log.add(name, std::to_string(w) + " x " + std::to_string(h) +
                           " pixels is larger than the game loads (" +
                           std::to_string(eng::Image::kMaxDimension) + " per side)");
        return r;
    }
    eng::Image image;
    if (!image.initWithPngData(bytes, data.size())) {
        _log.add(name, "does not decode: " + image.getError());
        return r;
    }
    r.status = Status::Good;
    r.w = image.getWidth();
    r.h = image.getHeight();
    return r;
}

PictureCheck::Status PictureCheck::check(const std::string& root, const std::string& name) {
    return look(root, name).status;
}

bool PictureCheck::require(const std::string& root, const std::string& name,
                           const std::string& referrer, const std::string& what) {
    // look() would call such a name missing; testing it here gives the clearer message.
    if (!ContentFiles::isAssetName(name)) {
        _log.add(referrer, what + " \"" + name + "\" is not a file name below the assets folder");
        return false;
    }
    const Status s = check(root, name);
    if (s == Status::Missing) _log.add(referrer, what + " " + name + " is missing");
    return s == Status::Good;
}

bool PictureCheck::size(const std::string& root, const std::string& name, int& w, int& h) {
    const Result& r = look(root, name);
    if (r.status != Status::Good) return false;
    w = r.w;
    h = r.h;
    return true;
}
