#pragma once
#include <cstdint>

// What the bike acts on in one frame: the two touch roles and the lean. The
// lean is the smoothed tilt in whole steps of kLeanStep (m/s^2), or kNoLean
// in a frame without an accelerometer sample (then no lean torque at all).
// Kept this coarse on purpose: a race is these values frame by frame, and
// a replay stores them.
struct RiderControls {
    static constexpr float kLeanStep = 1.0f;
    static constexpr int8_t kNoLean = -128;
    static constexpr int8_t kMaxLean = 10;  // 10 m/s^2, the smoothing's own limit
    // Tilts within this (m/s^2) do not lean the bike (its dead zone).
    static constexpr float kDeadZone = 1.0f;

    bool accelerate = false;
    bool brake = false;
    int8_t lean = kNoLean;

    bool hasLean() const { return lean != kNoLean; }
    float leanValue() const { return hasLean() ? float(lean) * kLeanStep : 0.f; }
    // Nearest step of a smoothed tilt, clamped to +-kMaxLean; NaN reads as level.
    static int8_t leanCode(float averageX);

    bool operator==(const RiderControls& o) const {
        return accelerate == o.accelerate && brake == o.brake && lean == o.lean;
    }
    bool operator!=(const RiderControls& o) const { return !(*this == o); }
};
