#pragma once
#include <box2d/box2d.h>

// Ends a ray cast at the nearest solid fixture of ground, a bridge plank or
// a ramp; sensors, props and moving bodies are looked through.
class FirstHitGroundRayCastCallback : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    bool hasHit() const { return hit; }
    const b2Vec2& getPoint() const { return point; }
    b2Fixture* getFixture() const { return fixture; }

private:
    bool hit = false;
    b2Vec2 point{0.0f, 0.0f};
    b2Fixture* fixture = nullptr;
};
