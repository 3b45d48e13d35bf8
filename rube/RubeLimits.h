#pragma once

// Sane bounds for every number a scene file hands to Box2D. Far beyond what
// any level uses, close enough that sums of squares stay finite in floats.
struct RubeLimits {
    // Positions, anchors, shape coordinates, lengths (m).
    static constexpr float kMaxCoord = 1e6f;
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
};
