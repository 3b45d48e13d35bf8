#pragma once
#include <string>

#include "game/world/GameObject.h"

namespace eng {
class Sprite;
}

class b2dJsonImage;

// A scene-file image in the race world: one sprite (the object's first
// child) on at most one body. While syncWithBody holds, the sprite is put on
// its body every time it is drawn, so it follows the physics.
class b2Sprite : public GameObject {
public:
    static b2Sprite* create();

    // Body, name, angle, centre, file and render order from the image, then
    // the sprite. Returns true (a missing picture leaves an empty sprite).
    bool init(b2dJsonImage* image) override;
    // The picture as the first child, at z = truncated render order.
    virtual void createSprite(std::string file);

    // imageFile, or "b2Sprite" without one.
    std::string getName() const override;
    // Plain pictures and props act through physics alone.
    unsigned contactInterest() const override { return 0; }
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) override;

    // The first child as a sprite, or null.
    eng::Sprite* getSprite() const;
    // Places the sprite on the body now (what drawing does).
    void syncSpriteWithBody();

    float getRenderOrder() const { return renderOrder; }
    const std::string& getImageName() const { return imageName; }
    const std::string& getImageFile() const { return imageFile; }
    bool isSyncWithBody() const { return syncWithBody; }
    void setSyncWithBody(bool on) { syncWithBody = on; }

protected:
    b2Sprite() = default;

    float renderOrder = 0.0f;
    std::string imageName;
    std::string imageFile;
    bool syncWithBody = true;
};
