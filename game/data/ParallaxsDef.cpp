/*
 * Lists a background's layers as borrowed pointers, in their stored order.
 */
#include "game/data/ParallaxsDef.h"

std::vector<ParallaxDefNode*> ParallaxsDef::nodePointers() const {
    std::vector<ParallaxDefNode*> out;
    out.reserve(nodes.size());
    for (const auto& n : nodes) out.push_back(n.get());
    return out;
}
