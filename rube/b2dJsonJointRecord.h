#pragma once
#include <string>

// What a scene file said about a joint in its own (Box2D 2.3) words, kept
// beside the 2.4 joint built from it: the type word ("rope" became a distance
// joint) and the spring as frequency and damping ratio, from which stiffness
// and damping are derived whenever the joint's bodies or spring change.
struct b2dJsonJointRecord {
    std::string type;
    bool hasSpring = false;
    // Hz; 0 means rigid (distance, weld) or no spring (wheel).
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
};
