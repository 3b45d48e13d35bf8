#pragma once
#include <vector>

#include <box2d/box2d.h>

// Keeps the closest hit of a ray on anything a wheel can ride on: solid
// fixtures of the world's own category (ground, planks, ramps, crates,
// blocks), but not sensors, not the rider's or the bike's own bodies, and not
// what only collides with the bike (dirt particles).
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
