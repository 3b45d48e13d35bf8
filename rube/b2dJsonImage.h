#pragma once
#include "rube/b2dJsonCustomProperties.h"

#include <box2d/box2d.h>

#include <string>

// One picture placed in a scene file, on a body or fixed in the world. The
// game reads these fields directly (and may move `center` before use).
class b2dJsonImage {
public:
    std::string name;
    std::string path;
    // Picture file; the game treats it as a name below its assets folder.
    std::string file;
    // The body it moves with; null for an image fixed in the world.
    b2Body* body = nullptr;
    // Local to the body, or a world position when there is no body (m).
    b2Vec2 center{0.0f, 0.0f};
    // Radians, counter-clockwise, relative to the body.
    float angle = 0.0f;
    // Height of the picture in world units (m).
    float scale = 1.0f;
    // Width stretch on top of the picture's own aspect ratio.
    float aspectScale = 1.0f;
    // Mirrored horizontally.
    bool flip = false;
    // 0 (transparent) to 1.
    float opacity = 1.0f;
    // Texture filtering as the editor stores it, passed through.
    int filter = 1;
    // Drawing order; higher is drawn later.
    float renderOrder = 0.0f;
    // Red, green, blue, alpha, each 0 to 255.
    int colorTint[4] = {255, 255, 255, 255};
    // Bottom-left, bottom-right, top-right, top-left, in the same space as
    // `center`.
    b2Vec2 corners[4];
    b2dJsonCustomProperties customProperties;

    // Recomputes `corners` from center, angle, scale and aspectScale for a
    // picture whose width / height is `pictureAspect` (1 when not known).
    void updateCorners(float pictureAspect = 1.0f);
};
