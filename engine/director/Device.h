#pragma once

namespace eng {

// Device switches the game sets and the host reads: the accelerometer and
// whether the screen may sleep.
class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // Seconds between samples the host should deliver; non-positive or
    // non-finite values are ignored.
    static void setAccelerometerInterval(float seconds);
    static float getAccelerometerInterval();
    // Also tells the Director's view, when there is one.
    static void setKeepScreenOn(bool on);
    static bool isKeepScreenOn();

    // Back to the start-up values (tests).
    static void resetForTests();

    static constexpr float kDefaultAccelerometerInterval = 1.f / 60.f;
};

}  // namespace eng
