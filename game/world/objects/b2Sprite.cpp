/*
 * Ties a scene-file picture to a physics body. init copies the image's data and then calls the
 * virtual createSprite, so a subclass can add to the picture there. From then on each visit places
 * the first child from the body's transform before drawing, unless syncWithBody is off.
 */
#include "game/world/objects/b2Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/world/WorldUnits.h"
#include "rube/b2dJsonImage.h"

namespace {
// Render orders far outside this are not drawing orders; keeps the int defined.
constexpr float kMaxRenderOrder = 100000.0f;
}  // namespace

b2Sprite* b2Sprite::create() {
    auto* object = new b2Sprite();
    object->autorelease();
    return object;
}

bool b2Sprite::init(b2dJsonImage* image) {
    GameObject::init(image);
    if (image) {
        imageName = image->name;
        imageFile = image->file;
        // NaN would pass through clamp, and converting it to int is undefined, so it is replaced
        // first.
        renderOrder = std::isfinite(image->renderOrder)
                          ? std::clamp(image->renderOrder, -kMaxRenderOrder, kMaxRenderOrder)
                          : 0.0f;
    }
    createSprite(imageFile);
    return true;
}

void b2Sprite::createSprite(std::string file) {
    eng::Sprite* sprite = file.empty() ? nullptr : eng::Sprite::create(file);
    if (!sprite) {
        // An empty sprite keeps "the sprite is the first child" true.
        eng::log("b2Sprite: picture '%s' of image '%s' cannot be loaded", file.c_str(),
                 imageName.c_str());
        sprite = eng::Sprite::create();
    }
    // The cast drops the fraction: render orders 2.9 and 2.1 both give z 2.
    addChild(sprite, int(renderOrder));
}

std::string b2Sprite::getName() const { return imageFile.empty() ? "b2Sprite" : imageFile; }

eng::Sprite* b2Sprite::getSprite() const { return dynamic_cast<eng::Sprite*>(getFirstChild()); }

void b2Sprite::syncSpriteWithBody() {
    eng::Node* child = getFirstChild();
    if (!child || !body) return;
    // The position is relative to the body, so it is rotated and moved with it before the change
    // from metres to points.
    const b2Vec2 p = b2Mul(body->GetTransform(), position);
    child->setPosition(p.x * world_units::kPointsPerMetre, p.y * world_units::kPointsPerMetre);
    // Box2D angles are radians growing counter-clockwise; the sprite takes degrees of the opposite
    // sign.
    child->setRotation((-angle - body->GetAngle()) * world_units::kDegreesPerRadian);
}

void b2Sprite::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) {
    // Before the children are visited, whatever their z.
    if (syncWithBody) syncSpriteWithBody();
    GameObject::visit(renderer, parentToWorld);
}
