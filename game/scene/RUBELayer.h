#pragma once
#include <memory>
#include <set>
#include <string>

#include "game/scene/BasicRUBELayer.h"
#include "game/scene/RUBEImageInfo.h"

class b2dJsonImage;

namespace eng {
class Sprite;
}

// A scene layer that shows a sprite for every image of its scene file and
// keeps the sprites on their bodies while the world steps.
class RUBELayer : public BasicRUBELayer {
public:
    ~RUBELayer() override;

    void update(float dt) override;
    void afterLoadProcessing(b2dJson* json) override;
    // Removes the sprites and records, then the world.
    void clear() override;

    // --- virtual operations added, in slot order ---

    virtual void setImagePositionsFromPhysicsBodies();
    // False skips the image.
    virtual bool beforeProcessRUBEImageInfo(b2dJson* json, const b2dJsonImage* image);
    virtual void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                           const b2dJsonImage* image);
    // False: opacity from the tint's alpha; true: from the image's opacity.
    virtual bool canSetSpriteOpacityFromRube();

    // --- non-virtual ---

    // One sprite (a child) and record for the image; null when skipped or the
    // picture cannot be loaded.
    RUBEImageInfo* createb2JsonImage(b2dJson* json, const b2dJsonImage* image, b2Body* body,
                                     const std::string& bodyName);
    RUBEImageInfo* getRUBEImageInfoByName(const std::string& name) const;
    eng::Sprite* getSpriteWithImageName(const std::string& name) const;
    eng::Sprite* getAnySpriteOnBody(const b2Body* body) const;

    // Records live in this set, ordered by address; use it for lookups only.
    struct InfoLess {
        using is_transparent = void;
        bool operator()(const std::unique_ptr<RUBEImageInfo>& a,
                        const std::unique_ptr<RUBEImageInfo>& b) const {
            return a.get() < b.get();
        }
    };
    const std::set<std::unique_ptr<RUBEImageInfo>, InfoLess>& getImageInfos() const {
        return m_imageInfos;
    }

protected:
    RUBELayer() = default;

    std::set<std::unique_ptr<RUBEImageInfo>, InfoLess> m_imageInfos;
};
