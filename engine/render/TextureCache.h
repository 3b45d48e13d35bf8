#pragma once
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

// Process-wide cache of loaded textures, keyed by full path, with the names
// asked for in front of it. The cache holds
// one reference to each texture.
class TextureCache {
public:
    // Pictures at least this big decode on a worker thread when drawn.
    static constexpr int64_t kBackgroundDecodePixels = 512 * 512;

    static TextureCache* getInstance();

    // Resolves the name through FileUtils and loads it once. A missing or bad
    // file logs once per name and gives nullptr.
    Texture2D* addImage(const std::string& name);
    // The same, a picture loaded now decoding on a worker whatever its size
    // (for pictures wanted soon, not at once), when there is a drawing backend.
    enum class Decode { BySize, InBackground };
    Texture2D* addImage(const std::string& name, Decode decode);
    // Stores a texture made elsewhere under a key of the caller's choice.
    void addTexture(Texture2D* texture, const std::string& key);
    // The texture for a key (full path, or a name that resolves to one);
    // nullptr when not cached. Loads nothing.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    Texture2D::Decode decodeFor(const std::string& fullPath, Decode decode) const;
    // Drops every name looked up so far (after a removal).
    void forgetNames();

    std::map<std::string, RefPtr<Texture2D>> _textures;
    // Requested name -> its cached texture, so a hit costs no file lookup.
    // Valid for one set of search roots.
    std::unordered_map<std::string, Texture2D*> _byName;
    unsigned _byNameRoots = 0;
    std::set<std::string> _reportedMissing;
};

}  // namespace eng
