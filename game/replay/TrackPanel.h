#pragma once
#include "engine/scene/Node.h"

// The way to the named tracks on the terrain screen: "TODAY'S TRACK" rides
// the daily track, "TRACK CODE" opens the box to type a code in.
class TrackPanel : public eng::Node {
public:
    static TrackPanel* create();

    // The menu of the two pill buttons, and the word on each pill.
    static constexpr int kMenuTag = 1;
    static constexpr int kWordTag = 1;

    // The two buttons' actions.
    void rideToday();
    void openCodeBox();

private:
    TrackPanel() = default;
    bool initPanel();
};
