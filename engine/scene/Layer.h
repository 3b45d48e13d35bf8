#pragma once
#include "engine/scene/Node.h"

namespace eng {

// A window-sized node that screens and dialogs build on. Its position is
// its lower-left corner; scale and rotation pivot on the anchor point
// (the middle unless changed).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace eng
