#pragma once
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

// Named sprite frames shared by animations.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Retains the frame; an existing frame of the same name is replaced.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    // Cuts a texture (loaded through the TextureCache) into columns x rows
    // equal frames named namePrefix + index, index counted row by row from
    // the top-left starting at 0. Returns the number of frames added (0 when
    // the texture is missing or the grid does not fit).
    int addSpriteFramesFromGrid(const std::string& textureName, int columns, int rows,
                                const std::string& namePrefix);
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
};

}  // namespace eng
