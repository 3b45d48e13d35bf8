/*
 * Fits a picture to the window and, if it is tileable, lets two copies of it take turns drifting
 * left. Creation leads through init to setup, which sets the scale and places the tiles; scroll
 * then relies on that spacing. A missing picture or second tile leaves scroll with nothing to do.
 */
#include "game/world/parallax/InfiniteParallaxNode.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

InfiniteParallaxNode* InfiniteParallaxNode::create(std::string file, float velocity, bool tileable) {
    eng::Sprite* sprite = file.empty() ? nullptr : eng::Sprite::create(file);
    if (!sprite) eng::log("parallax: picture '%s' could not be loaded, layer left empty", file.c_str());
    return create(sprite, velocity, tileable);
}

InfiniteParallaxNode* InfiniteParallaxNode::create(eng::Sprite* sprite, float velocity, bool tileable) {
    auto* node = new InfiniteParallaxNode();
    if (!node->init(sprite, velocity, tileable)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool InfiniteParallaxNode::init(eng::Sprite* sprite, float v, bool t) {
    if (!eng::Node::init()) return false;
    velocity = v;
    tileable = t;
    tile = sprite;
    setup();
    return true;
}

void InfiniteParallaxNode::setup() {
    if (!tile) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size size = tile->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) {
        eng::log("parallax: picture has no size, layer left empty");
        // Clearing the pointer makes scroll return early; the sprite was never added as a child.
        tile = nullptr;
        return;
    }
    // The larger ratio covers both directions: an 800x480 window and a 400x320 picture give max(2,
    // 1.5) = 2, so 640 points of height overlap the window.
    const float s = std::max(win.width / size.width, win.height / size.height);
    tile->setScale(s);
    addChild(tile);
    if (!tileable) {
        tile->setPosition(eng::Vec2(win.width * 0.5f, win.height * 0.5f));
        return;
    }
    tile->setPosition(eng::Vec2(0.f, win.height * 0.5f));
    secondTile = eng::Sprite::createWithTexture(tile->getTexture(), tile->getTextureRect());
    if (!secondTile) return;
    secondTile->setScale(s);
    secondTile->setOpacity(tile->getOpacity());
    secondTile->setPosition(eng::Vec2(size.width * s, win.height * 0.5f));
    addChild(secondTile);
}

void InfiniteParallaxNode::scroll(const eng::Vec2& /*velocityOfHero*/) {
    if (!tileable || !tile || !secondTile) return;
    float x1 = tile->getPositionX() - velocity;
    float x2 = secondTile->getPositionX() - velocity;
    const float d = tile->getScaleX() * tile->getContentSize().width;
    // With d = 800, a tile at -400 has just left the window; its partner at 400 sends it to 1200.
    // The second test uses the updated x1, which keeps the two exactly d apart.
    if (x1 <= -d * 0.5f) x1 = x2 + d;
    if (x2 <= -d * 0.5f) x2 = x1 + d;
    tile->setPositionX(x1);
    secondTile->setPositionX(x2);
}
