#pragma once
#include <string>

#include <box2d/box2d.h>

#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"

// A sprite that follows one physics body (the dirt thrown by the rear tyre)
// and fades with its `alpha`. It does not own the body: the world does.
class SimpleParticle : public eng::Sprite {
public:
    // Null when the picture cannot be loaded.
    static SimpleParticle* create(const std::string& file, b2Body* body);

    bool initWithBody(const std::string& file, b2Body* body);

    // Position (points), rotation and opacity from the body and alpha.
    void update(float dt) override;
    // Points; moves the body along (keeping its angle).
    void setSpritePosition(const eng::Vec2& point);

    b2Body* getBody() const { return body; }
    void setBody(b2Body* b) { body = b; }
    float getAlpha() const { return alpha; }
    void setAlpha(float a) { alpha = a; }

protected:
    SimpleParticle() = default;

    b2Body* body = nullptr;  // not owned
    float alpha = 1.0f;      // 0 .. 1; below 0 shows as transparent
};
