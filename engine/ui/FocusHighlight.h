#pragma once
#include "engine/scene/Node.h"

namespace eng {

// The frame drawn around the focused target while keys drive the menus: a
// bright band inside a dark one, so it reads over pale skies and dark
// panels alike, gently pulsing. The Director draws it above every scene;
// it asks the FocusNavigator where to go each frame.
class FocusHighlight : public Node {
public:
    static FocusHighlight* create();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Draws above everything else.
    static constexpr float kGlobalZ = 1.0e9f;

protected:
    FocusHighlight() = default;

private:
    unsigned _frames = 0;
};

}  // namespace eng
