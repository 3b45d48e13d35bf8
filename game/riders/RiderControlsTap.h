#pragma once
#include "game/riders/RiderControls.h"

// Sees (and may replace) the controls a bike is about to act on, once a
// frame: a recorder keeps them, a replay puts recorded ones in their place.
class RiderControlsTap {
public:
    virtual ~RiderControlsTap() = default;
    virtual void onControls(RiderControls& controls) = 0;
};
