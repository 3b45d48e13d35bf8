#pragma once
#include <box2d/box2d.h>

// Keeps the closest hit of a ray on the merged ground (a body tagged
// BodyTag::kGroundTag); everything else is passed through.
class RaysCastCallback : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    b2Fixture* fixture = nullptr;  // null until a hit
    b2Vec2 point{0.0f, 0.0f};      // metres
    b2Vec2 normal{0.0f, 0.0f};
    float fraction = 0.0f;
};
