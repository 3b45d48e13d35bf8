#pragma once
#include <string>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

// One picture layer of a scrolling background. The picture is scaled to
// cover the window; a tileable one is drawn twice side by side and drifts
// left by `velocity` each scroll, the tile that left the screen jumping
// behind the other. A non-tileable one stands still, centred.
class InfiniteParallaxNode : public eng::Node {
public:
    // Autoreleased. A picture that cannot be loaded gives an empty node
    // (logged), so a broken background never stops a race.
    static InfiniteParallaxNode* create(std::string file, float velocity, bool tileable);
    static InfiniteParallaxNode* create(eng::Sprite* sprite, float velocity, bool tileable);

    void setup();
    // Moves the pictures by `velocity`; the argument is not used.
    void scroll(const eng::Vec2& velocityOfHero);

    float getVelocity() const { return velocity; }
    bool isTileable() const { return tileable; }
    eng::Sprite* getTile() const { return tile; }
    eng::Sprite* getSecondTile() const { return secondTile; }

protected:
    InfiniteParallaxNode() = default;
    using eng::Node::init;  // hidden on purpose: a layer needs its picture
    bool init(eng::Sprite* sprite, float velocity, bool tileable);

    float velocity = 0.f;
    bool tileable = false;
    eng::Sprite* tile = nullptr;        // child
    eng::Sprite* secondTile = nullptr;  // child, only when tileable
};
