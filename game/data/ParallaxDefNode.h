#pragma once
#include <string>

// One scrolling picture layer of a parallax background.
class ParallaxDefNode {
public:
    std::string imgfile;    // "images/parallax/" + the data file's name
    float velocity = 0.f;   // points the picture drifts left per scroll call
    int zorder = 0;         // drawing order within the background
    bool tileable = true;   // repeats horizontally; false stands still, centred
};
