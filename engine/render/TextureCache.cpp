/*
 * Loads each picture file once and shares the texture between callers. _textures owns the entries
 * by full path or caller's key; _byName sits in front of it with plain pointers that own nothing.
 * For that reason every function that replaces or removes an entry also clears _byName, and a
 * change of search paths invalidates it too. Failures are not cached, only remembered in
 * _reportedMissing to keep the log short.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

void TextureCache::forgetNames() { _byName.clear(); }

Texture2D::Decode TextureCache::decodeFor(const std::string& fullPath, Decode decode) const {
    // Without a drawing backend (headless) nobody may ever need the pixels.
    if (!RenderBackend::getCurrent()) return Texture2D::Decode::WhenNeeded;
    // The headless check comes first, so even an explicit background request is put off when there
    // is no backend.
    if (decode == Decode::InBackground) return Texture2D::Decode::InBackground;
    // Big pictures (backgrounds) decode on a worker while the rest loads.
    int w = 0, h = 0;
    std::string ignored;
    // The product is taken in 64 bits. 512x512 = 262144 reaches the limit and goes to a worker,
    // 511x512 = 261632 decodes now. An unreadable header also falls through to Now, where creating
    // the texture reports the error.
    if (Image::readPngFileHeader(fullPath, w, h, ignored) &&
        int64_t(w) * int64_t(h) >= kBackgroundDecodePixels)
        return Texture2D::Decode::InBackground;
    return Texture2D::Decode::Now;
}

Texture2D* TextureCache::addImage(const std::string& name) { return addImage(name, Decode::BySize); }

Texture2D* TextureCache::addImage(const std::string& name, Decode decode) {
    const unsigned roots = FileUtils::getInstance()->getSearchPathsVersion();
    // The same name may resolve to another file once the search paths change, so old answers are
    // dropped before the lookup.
    if (roots != _byNameRoots) {
        _byName.clear();
        _byNameRoots = roots;
    }
    auto named = _byName.find(name);
    if (named != _byName.end()) return named->second;
    // Refused names are checked here so a bad name is reported once, not on
    // every call.
    std::string fullPath = FileUtils::isSafeRelativeName(name)
                               ? FileUtils::getInstance()->fullPathForFilename(name)
                               : std::string();
    if (fullPath.empty()) {
        // insert reports true only the first time a name is added, which limits the log to one
        // line per name.
        if (_reportedMissing.insert(name).second)
            log("TextureCache: picture '%s' not found", name.c_str());
        return nullptr;
    }
    // Different names can resolve to one path; they then share the texture, and the new name is
    // remembered for next time.
    auto it = _textures.find(fullPath);
    if (it != _textures.end()) {
        _byName.emplace(name, it->second.get());
        return it->second.get();
    }

    // A failed file is tried again next time (it may be replaced), but
    // reported only once.
    std::string error;
    Texture2D* texture = Texture2D::createWithPngFile(fullPath, decodeFor(fullPath, decode), error);
    if (!texture) {
        if (!error.empty() && _reportedMissing.insert(name).second)
            log("TextureCache: %s", error.c_str());
        return nullptr;
    }
    _textures[fullPath] = texture;
    _byName.emplace(name, texture);
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    _textures[key] = texture;
    // The key may have held another texture, which names could still point to, or may now match a
    // name resolved differently before.
    forgetNames();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    // This method is const and cannot clear outdated names, so it skips them when the search paths
    // have changed. The key is then tried as stored, and only after that resolved to a path.
    if (FileUtils::getInstance()->getSearchPathsVersion() == _byNameRoots) {
        auto named = _byName.find(key);
        if (named != _byName.end()) return named->second;
    }
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    if (!FileUtils::isSafeRelativeName(key)) return nullptr;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
    if (fullPath.empty()) return nullptr;
    it = _textures.find(fullPath);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    forgetNames();
    // The loop does not stop at the first match, since addTexture can store one texture under
    // several keys.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.get() == texture) {
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    forgetNames();
    // An exact key wins; the name is resolved to a path only if nothing was erased under it.
    if (_textures.erase(key) != 0 || !FileUtils::isSafeRelativeName(key)) return;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
    if (!fullPath.empty()) _textures.erase(fullPath);
}

void TextureCache::removeUnusedTextures() {
    forgetNames();
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means that this map entry is the last holder.
        if (it->second->getReferenceCount() == 1) {
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    forgetNames();
    _textures.clear();
    // Names that failed before will be logged again if they still fail.
    _reportedMissing.clear();
}

}  // namespace eng
