#pragma once

namespace eng {

// One accelerometer sample in g along the device axes (x to the right of the
// screen, y up it, z out of it); timestamp in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

}  // namespace eng
