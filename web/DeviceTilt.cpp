#include "web/DeviceTilt.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStandardGravity = 9.80665;  // m/s² per g

// emscripten 3.1.6 never fills supportedFields; a missing reading arrives as NaN.
EM_BOOL onDeviceMotion(int, const EmscriptenDeviceMotionEvent* event, void* user) {
    if (!std::isfinite(event->accelerationIncludingGravityX) || !std::isfinite(event->accelerationIncludingGravityY))
        return EM_FALSE;
    static_cast<DeviceTilt*>(user)->onMotion(event->accelerationIncludingGravityX,
                                            event->accelerationIncludingGravityY);
    return EM_FALSE;
}

int screenAngle() {
    return EM_ASM_INT({
        var o = (typeof screen !== 'undefined' && screen.orientation) ? screen.orientation.angle : window.orientation;
        return (o | 0);
    });
}

}  // namespace

DeviceTilt::DeviceTilt() { emscripten_set_devicemotion_callback(this, EM_TRUE, onDeviceMotion); }

DeviceTilt::~DeviceTilt() { emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr); }

float DeviceTilt::toGameX(double deviceX, double deviceY, int angle) {
    // The screen's x axis in device axes, for a screen turned `angle` degrees
    // counter-clockwise from the device's natural orientation.
    const double radians = double(((angle % 360) + 360) % 360) * M_PI / 180.0;
    const double screenX = deviceX * std::cos(radians) + deviceY * std::sin(radians);
    // The browser reports the reaction to gravity (up); the engine the pull.
    const double g = -screenX / kStandardGravity;
    if (!std::isfinite(g)) return 0.f;
    return float(std::clamp(g, -2.0, 2.0));
}

void DeviceTilt::onMotion(double deviceX, double deviceY) {
    _tiltX = toGameX(deviceX, deviceY, screenAngle());
    _hasReading = true;
}
