#pragma once
#include "rube/RubeOverlapBudget.h"

#include <cstddef>

// Sane bounds for every number a scene file hands to Box2D. Far beyond what
// any level uses, close enough that sums of squares stay finite in floats.
struct RubeLimits {
    // Positions, anchors, shape coordinates, lengths (m).
    static constexpr float kMaxCoord = 1e6f;
    // How far a joint reaches from its bodies (m): local anchors, lengths,
    // translation limits. Our joints reach about 10 m; a hinge 10 km from its
    // body drives the solver to NaN within a second.
    static constexpr float kMaxReach = 1e3f;
    // Angles and angle limits (rad).
    static constexpr float kMaxAngle = 1e6f;
    // Linear (m/s) and angular (rad/s) speeds, motor speeds.
    static constexpr float kMaxSpeed = 1e6f;
    // Circle radius (m).
    static constexpr float kMaxRadius = 1e4f;
    // Damping (1/s), friction, restitution, density (kg/m^2), gravity scale.
    static constexpr float kMaxFactor = 1e6f;
    // Spring frequency (Hz): nothing above the step rate means anything.
    static constexpr float kMaxFrequency = 1e4f;
    // Forces (N) and torques (N m) of motors and joints.
    static constexpr float kMaxForce = 1e15f;
    // Explicit mass (kg) and rotational inertia (kg m^2).
    static constexpr float kMaxMass = 1e15f;
    static constexpr float kMaxInertia = 1e30f;

    // Per scene file. Our largest scenes have under 100 bodies, fixtures,
    // joints and images and a few hundred vertices; a hostile file reaches
    // these at once. Box2D's broad phase costs the square of the shapes that
    // overlap, so the shape counts stay low enough that a file stacking them
    // all in one spot still loads in bounded time and memory.
    static constexpr int kMaxBodies = 256;
    static constexpr int kMaxFixtures = 256;
    static constexpr int kMaxFixturesPerBody = 64;
    static constexpr int kMaxVertices = 4096;  // of all polygons and chains together
    static constexpr int kMaxJoints = 512;
    static constexpr int kMaxImages = 1024;
    static constexpr std::size_t kMaxSceneBytes = 4u << 20;
    // Skipped items kept one by one per load, and shown one by one in a log;
    // the rest are counted in one line.
    static constexpr int kMaxSkippedKept = 256;
    static constexpr int kMaxSkippedShown = 5;
};

// What is left of a scene file's limits while it is being read.
struct RubeSceneBudget {
    int bodies = RubeLimits::kMaxBodies;
    int fixtures = RubeLimits::kMaxFixtures;
    int vertices = RubeLimits::kMaxVertices;
    int joints = RubeLimits::kMaxJoints;
    int images = RubeLimits::kMaxImages;
    RubeOverlapBudget overlaps;
    // Tells the bodies apart in `overlaps`: one number per body read.
    int bodiesRead = 0;
};
