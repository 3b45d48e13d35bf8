#include "game/race/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Acceleration.h"
#include "engine/events/EventDispatcher.h"
#include "game/riders/BikeBase.h"
#include "game/race/RideableGroundRayCast.h"
#include "game/world/TerrainBaseLayer.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGravity = 9.8f;

// Lean: g of tilt per radian off the aim and per rad/s of spin. In the air
// the bike turns freely and needs less; on the ground only big errors count.
constexpr float kAirAngleGain = 1.6f;
constexpr float kAirSpinGain = 0.45f;
constexpr float kGroundAngleGain = 1.2f;
constexpr float kGroundSpinGain = 0.35f;
// Aim a little nose-up in the air: the rear wheel lands first.
constexpr float kLandingNoseUp = 0.12f;
// Slopes steeper than this are not aimed at (rad).
constexpr float kMaxAim = 0.9f;
// The front is this far above the ground's slope: let the throttle go.
constexpr float kWheelieLimit = 0.45f;
// Top speeds (m/s): on the flat and on a steep way down.
constexpr float kCruiseSpeed = 16.f;
constexpr float kDescentSpeed = 9.f;
constexpr float kSteepDescent = -0.35f;
// Half the wheelbase, for the slope under the bike (m).
constexpr float kHalfWheelbase = 0.95f;

float wrapAngle(float a) {
    a = std::fmod(a + kPi, 2.f * kPi);
    if (a < 0.f) a += 2.f * kPi;
    return a - kPi;
}

}  // namespace

Autopilot::Autopilot(eng::EventDispatcher& dispatcher, Style style) : _dispatcher(dispatcher), _style(style) {
    _bikeBodies.reserve(64);
}

Autopilot::~Autopilot() = default;

void Autopilot::setViewSize(float width, float height) {
    if (width > 0.f && height > 0.f) {
        _viewW = width;
        _viewH = height;
    }
}

void Autopilot::collectBikeBodies(b2Body* leanBody) {
    // Breadth first over the joints, the list doubling as the queue.
    _bikeBodies.clear();
    _bikeBodies.push_back(leanBody);
    for (size_t i = 0; i < _bikeBodies.size(); ++i) {
        for (const b2JointEdge* e = _bikeBodies[i]->GetJointList(); e; e = e->next) {
            const b2Body* other = e->other;
            if (std::find(_bikeBodies.begin(), _bikeBodies.end(), other) == _bikeBodies.end())
                _bikeBodies.push_back(other);
        }
    }
}

bool Autopilot::groundHeightAt(b2World* world, float x, float fromY, float& height) const {
    RideableGroundRayCast ray(&_bikeBodies);
    world->RayCast(&ray, b2Vec2(x, fromY), b2Vec2(x, fromY - 400.f));
    if (!ray.fixture) return false;
    height = ray.point.y;
    return true;
}

bool Autopilot::groundSlope(b2World* world, float x0, float x1, float fromY, float& angle) const {
    float y0 = 0.f, y1 = 0.f;
    if (!groundHeightAt(world, x0, fromY, y0) || !groundHeightAt(world, x1, fromY, y1)) return false;
    angle = std::atan2(y1 - y0, x1 - x0);
    return true;
}

void Autopilot::drive(TerrainBaseLayer* world) {
    BikeBase* bike = world ? dynamic_cast<BikeBase*>(world->getHero()) : nullptr;
    b2Body* frame = bike ? bike->getLeanBody() : nullptr;
    b2World* physics = world ? world->getWorld() : nullptr;
    if (!frame || !physics || !bike->isAlive()) {
        release();
        return;
    }

    if (_style == Style::Careless) {
        if (_throttleHeld && !bike->isRightTouchHeld()) hold(_throttleHeld, false, kThrottleTouchId, 0.75f);
        hold(_throttleHeld, true, kThrottleTouchId, 0.75f);
        if (_decision.tilt != 0.f || _time == 0.0) sendTilt(0.f);
        _decision = Decision();
        _decision.throttle = true;
        _decision.bikeAngle = wrapAngle(frame->GetAngle());
        _decision.airborne = bike->isAirTime();
        return;
    }

    collectBikeBodies(frame);
    const float angle = wrapAngle(frame->GetAngle());
    const float spin = frame->GetAngularVelocity();
    const b2Vec2 p = frame->GetPosition();
    const b2Vec2 v = frame->GetLinearVelocity();
    const bool airborne = bike->isAirTime();
    const float rayFrom = p.y + 60.f;

    // The slope under the wheels themselves, when they are still on the bike.
    const b2Body* rear = bike->getRearWheel();
    const b2Body* front = bike->getFrontWheel();
    float x0 = p.x - kHalfWheelbase, x1 = p.x + kHalfWheelbase;
    if (rear && front && front->GetPosition().x - rear->GetPosition().x > 0.5f * kHalfWheelbase) {
        x0 = rear->GetPosition().x;
        x1 = front->GetPosition().x;
    }
    float under = 0.f;
    const bool groundUnder = groundSlope(physics, x0, x1, rayFrom, under);
    float aim = groundUnder ? under : 0.f;

    // Where the bike comes down: fall time from its height over the ground.
    float ahead = aim;
    float height = 0.f;
    if (groundHeightAt(physics, p.x, rayFrom, height)) {
        const float h = std::max(0.f, p.y - height);
        const float fall = (v.y + std::sqrt(std::max(0.f, v.y * v.y + 2.f * kGravity * h))) / kGravity;
        const float landX = p.x + std::max(0.f, v.x) * std::min(fall, 2.f) + kHalfWheelbase;
        float landing = 0.f;
        if (groundSlope(physics, landX - kHalfWheelbase, landX + kHalfWheelbase, rayFrom, landing))
            ahead = landing;
    }
    if (airborne) aim = ahead + kLandingNoseUp;
    aim = std::clamp(aim, -kMaxAim, kMaxAim);

    const float error = angle - aim;
    const float tilt = airborne ? kAirAngleGain * error + kAirSpinGain * spin
                                : kGroundAngleGain * error + kGroundSpinGain * spin;

    // Throttle: on unless the nose climbs away or the way down is steep and fast.
    const float limit = std::min(ahead, under) < kSteepDescent ? kDescentSpeed : kCruiseSpeed;
    bool throttle = v.x < limit;
    bool brake = false;
    if (!airborne && angle - under > kWheelieLimit) throttle = false;
    if (airborne) {
        // The rear wheel turns the bike only while its spin changes: spinning
        // it up lifts the nose, stopping it drops the nose, once each. A stop
        // is not undone by more gas, so brake only for a nose far up and rising.
        throttle = error < 0.25f && v.x < limit;
        brake = error > 0.8f && spin > 0.f;
    } else if (v.x > limit + 4.f && std::fabs(angle - under) < 0.2f) {
        brake = true;
    }

    // A finger the bike did not hear (it was not listening yet) goes down again.
    if (_throttleHeld && !bike->isRightTouchHeld()) hold(_throttleHeld, false, kThrottleTouchId, 0.75f);
    if (_brakeHeld && !bike->isLeftTouchHeld()) hold(_brakeHeld, false, kBrakeTouchId, 0.25f);
    hold(_brakeHeld, brake && !throttle, kBrakeTouchId, 0.25f);
    hold(_throttleHeld, throttle, kThrottleTouchId, 0.75f);
    sendTilt(std::clamp(tilt, -1.f, 1.f));

    _decision.throttle = throttle;
    _decision.brake = brake && !throttle;
    _decision.tilt = std::clamp(tilt, -1.f, 1.f);
    _decision.bikeAngle = angle;
    _decision.groundAngle = aim;
    _decision.airborne = airborne;
}

void Autopilot::release() {
    hold(_throttleHeld, false, kThrottleTouchId, 0.75f);
    hold(_brakeHeld, false, kBrakeTouchId, 0.25f);
    if (_decision.tilt != 0.f) sendTilt(0.f);
    _decision = Decision();
}

void Autopilot::hold(bool& held, bool want, intptr_t id, float xShare) {
    if (held == want) return;
    const float x = _viewW * xShare;
    const float y = _viewH * 0.5f;
    if (want)
        _dispatcher.handleTouchesBegin(1, &id, &x, &y);
    else
        _dispatcher.handleTouchesEnd(1, &id, &x, &y);
    held = want;
}

void Autopilot::sendTilt(float g) {
    _time += 1.0 / 60.0;
    eng::Acceleration sample;
    sample.x = g;
    sample.z = -1.0;  // face up: gravity goes into the screen
    sample.timestamp = _time;
    _dispatcher.dispatchAcceleration(sample);
}
