/*
 * Builds a cloud as an ordinary b2Sprite, then leaves an endless relative move running on its
 * first child.
 */
#include "game/world/objects/CloudSprite.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Sprite.h"

CloudSprite* CloudSprite::create() {
    auto* object = new CloudSprite();
    object->autorelease();
    return object;
}

bool CloudSprite::init(b2dJsonImage* image) {
    b2Sprite::init(image);
    // With no child there is nothing to move, and init still returns true.
    if (eng::Node* sprite = getFirstChild()) {
        sprite->runAction(
            eng::RepeatForever::create(eng::MoveBy::create(kDriftTime, eng::Vec2(kDriftX, 0.0f))));
    }
    return true;
}
