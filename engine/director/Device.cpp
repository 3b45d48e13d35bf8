/*
 * Holds the device switches as process-wide values in one function-local static, built on first
 * use. Setters write that record and getters read it back, so the host can poll what the game
 * asked for. Only the keep-screen-on setter reaches further, to the view the Director holds at
 * that moment.
 */
#include "engine/director/Device.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

namespace eng {

namespace {
struct State {
    bool accelerometer = false;
    float accelerometerInterval = Device::kDefaultAccelerometerInterval;
    bool keepScreenOn = false;
    bool keyboard = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Device::setAccelerometerEnabled(bool enabled) { state().accelerometer = enabled; }

bool Device::isAccelerometerEnabled() { return state().accelerometer; }

void Device::setAccelerometerInterval(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.f) {
        log("Device: ignoring accelerometer interval %g", double(seconds));
        return;
    }
    state().accelerometerInterval = seconds;
}

float Device::getAccelerometerInterval() { return state().accelerometerInterval; }

void Device::setKeepScreenOn(bool on) {
    // Stored before the view is looked up, so the switch is remembered even when there is no view.
    state().keepScreenOn = on;
    if (View* view = Director::getInstance()->getView()) view->setKeepScreenOn(on);
}

bool Device::isKeepScreenOn() { return state().keepScreenOn; }

void Device::setHasKeyboard(bool hasKeyboard) { state().keyboard = hasKeyboard; }

bool Device::hasKeyboard() { return state().keyboard; }

void Device::resetForTests() { state() = State(); }

}  // namespace eng
