#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace eng {

// Small pictures that are drawn together, packed into one texture so their
// sprites batch into one draw call. Pictures are placed on shelves (rows,
// tallest first) with a gap between them; each picture's border pixels are
// copied out into its gap, so linear filtering at a frame's edge samples the
// picture's own edge as it would in a texture of its own. Not for pictures
// drawn with texture repeat.
class TextureAtlas : public Ref {
public:
    static constexpr int kMaxPageSide = 2048;  // power of two, safe on GLES2
    static constexpr int kPadding = 2;         // pixels between pictures

    // Packs named textures into one power-of-two page (square, or twice as
    // wide as high when that holds them) of at most maxPageSide a side. Pictures that do not fit, and null textures, are left out
    // (logged); nullptr when none fits. Frames are named as given.
    static TextureAtlas* create(const std::vector<std::pair<std::string, Texture2D*>>& pictures,
                                int maxPageSide = kMaxPageSide);
    // The same for picture files loaded through the TextureCache, each frame
    // named by its file name; missing files are left out.
    static TextureAtlas* createWithImageFiles(const std::vector<std::string>& names,
                                              int maxPageSide = kMaxPageSide);

    Texture2D* getTexture() const { return _texture.get(); }
    // nullptr when no picture of that name was packed.
    SpriteFrame* getFrame(const std::string& name) const;
    std::size_t getFrameCount() const { return _frames.size(); }

private:
    TextureAtlas() = default;
    bool init(const std::vector<std::pair<std::string, Texture2D*>>& pictures, int maxPageSide);

    RefPtr<Texture2D> _texture;
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
};

}  // namespace eng
