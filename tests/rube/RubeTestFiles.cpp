/*
 * Finds and reads test data below the source tree, and steps a world to check that its bodies keep
 * finite numbers.
 */
#include "RubeTestFiles.h"

#include <cmath>
#include <fstream>
#include <iterator>

std::string RubeTestFiles::path(const std::string& relative) {
    return std::string(TAVROX_SOURCE_DIR) + "/tests/rube/" + relative;
}

std::string RubeTestFiles::read(const std::string& relative) {
    std::ifstream in(path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool RubeTestFiles::stepsCleanly(b2World& world, int steps) {
    for (int i = 0; i < steps; ++i) world.Step(1.0f / 60.0f, 8, 3);
    // Looking once after the last step is enough, because a NaN in a position or velocity carries
    // over into later steps.
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        const b2Vec2 p = b->GetPosition();
        const b2Vec2 v = b->GetLinearVelocity();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(v.x) ||
            !std::isfinite(v.y) || !std::isfinite(b->GetAngle()))
            return false;
    }
    return true;
}
