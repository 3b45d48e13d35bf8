#pragma once
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Texture2D.h"

namespace eng {

// A rectangle of a texture that a sprite shows. The rect is in texture
// pixels with its origin at the image's top-left corner and y going down (as
// in the file), so texture coordinates are u = x / width, v = y / height.
class SpriteFrame : public Ref {
public:
    // nullptr when the texture is null.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    // Size of the picture the frame was cut for (equal to the rect's size).
    Size getOriginalSize() const { return _rect.size; }

protected:
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rectInPixels);

private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
};

}  // namespace eng
