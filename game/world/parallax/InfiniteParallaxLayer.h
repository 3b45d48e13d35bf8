#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

class InfiniteParallaxNode;
class ParallaxDefNode;

// A stack of scrolling picture layers behind the race world; each child is
// an InfiniteParallaxNode drifting at its own speed.
class InfiniteParallaxLayer : public eng::Layer {
public:
    // Autoreleased. One node per definition, at the definition's z-order;
    // null definitions are skipped.
    static InfiniteParallaxLayer* create(std::vector<ParallaxDefNode*>& nodes);
    // Autoreleased. The nodes become children in order at z-order 0.
    static InfiniteParallaxLayer* create(std::vector<InfiniteParallaxNode*>& nodes);

    // Scrolls every layer once, in child order.
    void scroll(const eng::Vec2& velocity);

protected:
    InfiniteParallaxLayer() = default;

    void reserveSnapshot();
    // Reused each scroll so that the per-frame path allocates nothing.
    std::vector<InfiniteParallaxNode*> _snapshot;
};
