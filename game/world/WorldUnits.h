#pragma once

// Fixed numbers of the race world, shared by everything that converts
// between Box2D (metres, radians counter-clockwise) and the scene graph
// (points, degrees clockwise).
namespace world_units {

// Screen points per world metre, everywhere in the game.
constexpr float kPointsPerMetre = 32.0f;
// Screen rotation (degrees clockwise) = -body angle (radians) * this.
constexpr float kDegreesPerRadian = 57.29578f;
// One physics step per frame, no accumulator: the game runs at 60 fps.
constexpr float kTimeStep = 1.0f / 60.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

}  // namespace world_units
