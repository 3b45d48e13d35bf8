#pragma once
#include <string>

#include <box2d/box2d.h>

namespace eng {
class Sprite;
}

// One scene-file image shown as a sprite: what is needed to keep the sprite
// on its body. The sprite is a child of the node that made the record.
class RUBEImageInfo {
public:
    virtual ~RUBEImageInfo() = default;

    b2Body* body = nullptr;       // the body it follows, or null
    std::string bodyName;         // empty when not known
    eng::Sprite* sprite = nullptr;
    std::string name;             // the image's name in the scene file
    float scale = 1.0f;           // picture height, metres
    float aspectScale = 1.0f;
    float angle = 0.0f;           // radians, relative to the body
    b2Vec2 center{0.0f, 0.0f};    // body-local, or world without a body (m)
    float opacity = 1.0f;         // 0 to 1
    bool flip = false;
    int colorTint[4] = {255, 255, 255, 255};

    // Scene layers can be told about contacts here; nothing forwards them yet.
    virtual void BeginContact(b2Contact*) {}
    virtual void EndContact(b2Contact*) {}
    virtual void PreSolve(b2Contact*, const b2Manifold*) {}
    virtual void PostSolve(b2Contact*, const b2ContactImpulse*) {}
};
