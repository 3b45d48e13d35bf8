#pragma once
#include "engine/scene/Node.h"

namespace eng {

// The root of what the Director shows: window-sized, positioned by its
// lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace eng
