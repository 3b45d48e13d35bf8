#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/data/ParallaxDefNode.h"

// One parallax background: its layers, back to front as the data lists them.
// The catalogue owns these records for the whole run; sections only point at
// them.
class ParallaxsDef {
public:
    std::string id;
    std::vector<std::unique_ptr<ParallaxDefNode>> nodes;

    // Plain pointers to the layers, the form the background layer is built from.
    std::vector<ParallaxDefNode*> nodePointers() const;
};
