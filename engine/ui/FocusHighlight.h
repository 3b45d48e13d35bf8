#pragma once
#include <array>
#include <cstdint>

#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace eng {

// The frame drawn around the focused target while keys drive the menus: a
// bright rounded band inside a dark one, so it reads over pale skies and
// dark panels alike, gently pulsing; round around a round button. The Director draws it above every scene;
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
    static constexpr int kCornerSteps = 8;
    static constexpr int kRingPoints = 4 * (kCornerSteps + 1);

    // A ring `thickness` wide just outside the rounded rectangle r.
    void addRing(Renderer& renderer, const Rect& r, float radius, float thickness, const Color4B& color);

    unsigned _frames = 0;
    std::array<V2F_C4B_T2F, 2 * kRingPoints> _vertices{};
    std::array<uint16_t, 6 * kRingPoints> _indices{};
};

}  // namespace eng
