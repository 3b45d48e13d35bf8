/*
 * Builds a stack of background nodes and scrolls them together. Both create functions fill the
 * layer first and then reserve the snapshot, so its size matches the children. scroll works on
 * that snapshot, not on the live child list.
 */
#include "game/world/parallax/InfiniteParallaxLayer.h"

#include "engine/base/Log.h"
#include "game/data/ParallaxDefNode.h"
#include "game/world/parallax/InfiniteParallaxNode.h"

InfiniteParallaxLayer* InfiniteParallaxLayer::create(std::vector<ParallaxDefNode*>& nodes) {
    auto* layer = new InfiniteParallaxLayer();
    if (!layer->init()) {
        // Not yet autoreleased at this point, so a failed layer is deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    for (ParallaxDefNode* def : nodes) {
        if (!def) continue;
        if (InfiniteParallaxNode* node = InfiniteParallaxNode::create(def->imgfile, def->velocity, def->tileable))
            layer->addChild(node, def->zorder);
    }
    layer->reserveSnapshot();
    return layer;
}

InfiniteParallaxLayer* InfiniteParallaxLayer::create(std::vector<InfiniteParallaxNode*>& nodes) {
    auto* layer = new InfiniteParallaxLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    for (InfiniteParallaxNode* node : nodes)
        if (node) layer->addChild(node, 0);
    layer->reserveSnapshot();
    return layer;
}

void InfiniteParallaxLayer::reserveSnapshot() { _snapshot.reserve(getChildrenCount() + 4); }

void InfiniteParallaxLayer::scroll(const eng::Vec2& velocity) {
    // A snapshot, each retained: a scroll must survive a child leaving meanwhile.
    // Sized for the children when the layer was made, not grown in a frame.
    _snapshot.clear();
    // Only children added after creation, beyond the four spare places, make the list grow here.
    if (_snapshot.capacity() < getChildrenCount()) _snapshot.reserve(getChildrenCount() + 4);
    for (eng::Node* child : getChildren()) {
        auto* node = dynamic_cast<InfiniteParallaxNode*>(child);
        if (!node) continue;
        node->retain();
        _snapshot.push_back(node);
    }
    for (InfiniteParallaxNode* node : _snapshot) node->scroll(velocity);
    // Released only after every node has scrolled, so no pointer in the snapshot dangles while the
    // loop above still needs it.
    for (InfiniteParallaxNode* node : _snapshot) node->release();
    _snapshot.clear();
}
