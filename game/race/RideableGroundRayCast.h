#pragma once
#include <vector>

#include <box2d/box2d.h>

// Keeps the closest hit of a ray on what a wheel rides on: solid fixtures of
// the world's own category on static bodies (the ground, fixed props) and on
// bridge planks and ramps. Sensors, loose props (crates, blocks: obstacles,
// not road), the bike's own bodies and dirt particles are looked through.
class RideableGroundRayCast : public b2RayCastCallback {
public:
    // The bodies to look through; the list is borrowed, not copied.
    explicit RideableGroundRayCast(const std::vector<const b2Body*>* ignored) : _ignored(ignored) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    b2Fixture* fixture = nullptr;  // null until a hit
    b2Vec2 point{0.0f, 0.0f};      // metres
    b2Vec2 normal{0.0f, 0.0f};

private:
    const std::vector<const b2Body*>* _ignored;
};
