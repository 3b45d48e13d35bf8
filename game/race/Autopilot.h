#pragma once
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

namespace eng {
class EventDispatcher;
}
class BikeBase;
class TerrainBaseLayer;

// Drives a race the way a player would: it holds the right half of the
// screen to accelerate (the left half to brake) and tilts the "device" to
// lean, through the same touch and accelerometer entry points a host feeds.
// Each frame it reads the bike's angle and spin and the ground's slope under
// and ahead of it, keeps the bike parallel to the ground, lands wheels first,
// and eases off the throttle on steep descents and before a wheelie tips over.
// A careless one only holds the throttle.
class Autopilot {
public:
    // Touch ids of its two fingers, apart from every host's own.
    static constexpr intptr_t kThrottleTouchId = (intptr_t(1) << 20) + 1;
    static constexpr intptr_t kBrakeTouchId = (intptr_t(1) << 20) + 2;

    // What it decided last frame.
    struct Decision {
        bool throttle = false;
        bool brake = false;
        float tilt = 0.f;          // g, positive leans clockwise (nose down)
        float bikeAngle = 0.f;     // rad, counter-clockwise
        float groundAngle = 0.f;   // rad, the slope it aimed at
        bool airborne = false;
    };

    // How it rides: Careful as above; Careless holds full throttle and never
    // leans or brakes, the rider a level should defeat.
    enum class Style { Careful, Careless };

    explicit Autopilot(eng::EventDispatcher& dispatcher, Style style = Style::Careful);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // The view the touches are placed in (points).
    void setViewSize(float width, float height);
    // Once a frame, before the frame runs. Without a bike it lets go.
    void drive(TerrainBaseLayer* world);
    // Lifts both fingers and sends a level tilt.
    void release();

    const Decision& lastDecision() const { return _decision; }
    Style style() const { return _style; }

private:
    // Every body joined to the bike's lean body: the rays look through them.
    void collectBikeBodies(b2Body* leanBody);
    // Height (m) of what a wheel could ride on under x, or false when nothing is there.
    bool groundHeightAt(b2World* world, float x, float fromY, float& height) const;
    // Slope (rad) of the ground between x0 and x1; false without ground at both.
    bool groundSlope(b2World* world, float x0, float x1, float fromY, float& angle) const;
    void hold(bool& held, bool want, intptr_t id, float xShare);
    void sendTilt(float g);

    eng::EventDispatcher& _dispatcher;
    Style _style;
    float _viewW = 1280.f, _viewH = 720.f;
    bool _throttleHeld = false;
    bool _brakeHeld = false;
    double _time = 0.0;
    Decision _decision;
    std::vector<const b2Body*> _bikeBodies;  // capacity kept: no allocation per frame
};
