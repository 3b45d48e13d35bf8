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
    // Whether the player has a keyboard (and maybe a gamepad) rather than a
    // touch screen alone: screens that explain the controls show the keys.
    static void setHasKeyboard(bool hasKeyboard);
    static bool hasKeyboard();

    // Back to the start-up values (tests).
    static void resetForTests();

    static constexpr float kDefaultAccelerometerInterval = 1.f / 60.f;
};

}  // namespace eng
