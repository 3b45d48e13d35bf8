#pragma once
#include <box2d/box2d.h>

#include <string>

// Test data of the scene-file reader, found from the source tree.
class RubeTestFiles {
public:
    static std::string path(const std::string& relative);  // below tests/rube/
    static std::string read(const std::string& relative);  // "" when missing
    // Steps the world one second at 60 Hz; false if any body's position or
    // velocity stopped being finite.
    static bool stepsCleanly(b2World& world, int steps = 60);
};
