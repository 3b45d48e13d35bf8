/*
 * Draws a small sprite where its physics body is: each update copies the body's position and angle
 * to the node and turns alpha into opacity. Data normally flows from body to sprite;
 * setSpritePosition is the one path that moves the body as well.
 */
#include "game/riders/SimpleParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/world/WorldUnits.h"

SimpleParticle* SimpleParticle::create(const std::string& file, b2Body* body) {
    auto* particle = new SimpleParticle();
    if (!particle->initWithBody(file, body)) {
        delete particle;
        return nullptr;
    }
    particle->autorelease();
    return particle;
}

bool SimpleParticle::initWithBody(const std::string& file, b2Body* b) {
    // Packed with the other particles when a frame of that name is cached.
    eng::SpriteFrame* packed = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(file);
    // A cached frame is used with its own rectangle, else the whole picture file, else a plain
    // sprite without a texture.
    eng::Texture2D* texture =
        packed ? packed->getTexture() : eng::TextureCache::getInstance()->addImage(file);
    // Without its picture the particle still flies, unseen.
    const bool ok = packed  ? initWithTexture(texture, packed->getRect())
                    : texture ? initWithTexture(texture, eng::Rect(0.f, 0.f,
                                    static_cast<float>(texture->getPixelsWide()),
                                    static_cast<float>(texture->getPixelsHigh())))
                            : init();
    if (!ok) return false;
    body = b;
    alpha = 1.0f;
    scheduleUpdate();
    return true;
}

void SimpleParticle::update(float dt) {
    // Without a body the sprite stays where it is and its opacity is not refreshed.
    if (!body) return;
    const b2Vec2 p = body->GetPosition();
    setPosition(p.x * world_units::kPointsPerMetre, p.y * world_units::kPointsPerMetre);
    // The body's angle is in radians and grows anticlockwise, the node's in degrees the other way,
    // hence the minus sign.
    setRotation(-body->GetAngle() * world_units::kDegreesPerRadian);
    // Clamped before the cast, as a float outside 0 to 255 has no defined uint8_t value. An alpha
    // of 0.5 gives 127.
    const float a = alpha < 0.0f ? 0.0f : std::min(alpha, 1.0f);
    setOpacity(static_cast<uint8_t>(a * 255.0f));
}

void SimpleParticle::setSpritePosition(const eng::Vec2& point) {
    setPosition(point);
    // The body has to move too, or the next update would pull the sprite back. Box2D does not
    // allow SetTransform during a world step.
    if (body) {
        body->SetTransform(b2Vec2(point.x / world_units::kPointsPerMetre,
                                  point.y / world_units::kPointsPerMetre),
                           body->GetAngle());
    }
}
