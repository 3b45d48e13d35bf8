/*
 * Shows a scene file's images as sprites and keeps them on their physics bodies. After a load, an
 * image becomes a child sprite plus a record that ties it to its body; every update then places
 * the sprites from the records. Derived layers can refuse an image before its sprite is made or
 * adjust it once the record is stored. Records point at bodies, so clearing drops them before the
 * world goes.
 */
#include "game/scene/RUBELayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Sprite.h"
#include "rube/b2dJson.h"
#include "rube/b2dJsonImage.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Scene files come from outside; keep colour values in range.
uint8_t toByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

RUBELayer::~RUBELayer() = default;

void RUBELayer::update(float dt) {
    BasicRUBELayer::update(dt);
    setImagePositionsFromPhysicsBodies();
}

void RUBELayer::afterLoadProcessing(b2dJson* json) {
    if (!json) return;
    std::vector<b2dJsonImage*> images;
    json->getAllImages(images);
    for (b2dJsonImage* image : images) {
        std::string bodyName = image->body ? json->getBodyName(image->body) : std::string();
        createb2JsonImage(json, image, image->body, bodyName);
    }
    setImagePositionsFromPhysicsBodies();
}

void RUBELayer::clear() {
    for (const auto& info : m_imageInfos)
        if (info->sprite) removeChild(info->sprite, true);
    m_imageInfos.clear();
    BasicRUBELayer::clear();
}

// A body at (3, 1) turned 90 degrees with an image centre of (1, 0) and no image angle puts the
// sprite at (3, 2), rotated by -90. Images without a body were placed when made and are skipped.
void RUBELayer::setImagePositionsFromPhysicsBodies() {
    for (const auto& info : m_imageInfos) {
        if (!info->body || !info->sprite) continue;
        b2Vec2 p = info->body->GetPosition();
        float a = info->body->GetAngle();
        float c = std::cos(a), s = std::sin(a);
        const b2Vec2& l = info->center;
        info->sprite->setPosition(c * l.x - s * l.y + p.x, s * l.x + c * l.y + p.y);
        // Box2D turns counter-clockwise, sprites clockwise.
        info->sprite->setRotation((-info->angle - a) * kDegreesPerRadian);
    }
}

bool RUBELayer::beforeProcessRUBEImageInfo(b2dJson*, const b2dJsonImage*) { return true; }

void RUBELayer::afterProcessRUBEImageInfo(b2dJson*, RUBEImageInfo*, const b2dJsonImage*) {}

// False takes the opacity from the tint's fourth value; an override returning true uses the
// image's own 0 to 1 opacity.
bool RUBELayer::canSetSpriteOpacityFromRube() { return false; }

// Gives null when the image is missing, refused or gets no sprite. The record belongs to
// m_imageInfos, so the returned pointer lasts until clear().
RUBEImageInfo* RUBELayer::createb2JsonImage(b2dJson* json, const b2dJsonImage* image, b2Body* body,
                                            const std::string& bodyName) {
    if (!image) return nullptr;
    if (!beforeProcessRUBEImageInfo(json, image)) return nullptr;
    eng::Sprite* sprite = eng::Sprite::create(image->file);
    if (!sprite) return nullptr;

    addChild(sprite);
    // Truncated; huge values from a bad file are pinned rather than overflowed.
    float order = std::max(-1.0e6f, std::min(1.0e6f, image->renderOrder));
    reorderChild(sprite, static_cast<int>(order));
    sprite->setFlippedX(image->flip);
    sprite->setColor(eng::Color3B(toByte(image->colorTint[0]), toByte(image->colorTint[1]),
                                  toByte(image->colorTint[2])));
    int opacity = canSetSpriteOpacityFromRube()
                      ? static_cast<int>(std::max(0.0f, std::min(1.0f, image->opacity)) * 255.0f)
                      : image->colorTint[3];
    sprite->setOpacity(toByte(opacity));
    float h = sprite->getContentSize().height;
    // The picture's height becomes image->scale world units: 128 high with scale 2 gives 2 / 128 =
    // 0.015625. The test avoids dividing by zero.
    if (h > 0.f) sprite->setScale(image->scale / h);

    auto info = std::make_unique<RUBEImageInfo>();
    info->body = body;
    info->sprite = sprite;
    info->name = image->name;
    if (!bodyName.empty()) info->bodyName = bodyName;
    info->scale = image->scale;
    info->aspectScale = image->aspectScale;
    info->angle = image->angle;
    info->center = image->center;
    info->opacity = image->opacity;
    info->flip = image->flip;
    for (int i = 0; i < 4; ++i) info->colorTint[i] = image->colorTint[i];

    if (!info->body) {
        sprite->setRotation(-info->angle * kDegreesPerRadian);
        sprite->setPosition(info->center.x, info->center.y);
    }

    // Taken before the move, which leaves info empty. The record is stored before the hook runs,
    // so the hook can already look it up by name.
    RUBEImageInfo* raw = info.get();
    m_imageInfos.insert(std::move(info));
    afterProcessRUBEImageInfo(json, raw, image);
    return raw;
}

RUBEImageInfo* RUBELayer::getRUBEImageInfoByName(const std::string& name) const {
    for (const auto& info : m_imageInfos)
        if (info->name == name) return info.get();
    return nullptr;
}

eng::Sprite* RUBELayer::getSpriteWithImageName(const std::string& name) const {
    RUBEImageInfo* info = getRUBEImageInfoByName(name);
    return info ? info->sprite : nullptr;
}

eng::Sprite* RUBELayer::getAnySpriteOnBody(const b2Body* body) const {
    for (const auto& info : m_imageInfos)
        if (info->body == body) return info->sprite;
    return nullptr;
}
