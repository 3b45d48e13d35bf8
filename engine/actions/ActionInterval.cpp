#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Frame times summed in floating point land a hair short of round
// durations; that still counts as the end.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

bool ActionInterval::initWithDuration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f) {
        log("Action: duration %g is not usable, using 0", double(seconds));
        seconds = 0.f;
    }
    _duration = seconds;
    _elapsed = 0.0;
    return true;
}

bool ActionInterval::isDone() const { return _elapsed + kEndEpsilon >= double(_duration); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    if (std::isfinite(dt) && dt > 0.f) _elapsed += double(dt);
    float t = 1.f;
    if (!isDone()) t = float(std::clamp(_elapsed / double(_duration), 0.0, 1.0));
    update(t);
}

}  // namespace eng
