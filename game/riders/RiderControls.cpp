#include "game/riders/RiderControls.h"

#include <cmath>

int8_t RiderControls::leanCode(float averageX) {
    if (!std::isfinite(averageX)) return 0;
    const float steps = std::round(averageX / kLeanStep);
    // The dead zone leans no more than level does: one code for all of it.
    if (std::fabs(steps * kLeanStep) <= kDeadZone) return 0;
    if (steps >= float(kMaxLean)) return kMaxLean;
    if (steps <= -float(kMaxLean)) return -kMaxLean;
    return static_cast<int8_t>(steps);
}
