#pragma once
#include "rube/RubeLimits.h"
#include "rube/RubeScenePlan.h"

#include <box2d/box2d.h>
#include <json/json.h>

#include <string>
#include <vector>

// Reads one body of a scene file, with its fixtures, into a plan. Every
// number and shape is checked before Box2D sees it: a bad body is left out
// whole, a bad fixture is left off its body; each skip is described in
// `skipped`.
class RubeBodyReader {
public:
    // `index` is the body's place in the file (-1 when it has none). False
    // when the body is left out. Fixtures and vertices past what is left in
    // `budget` are skipped.
    static bool read(int index, const Json::Value& value, std::vector<std::string>& skipped,
                     RubeSceneBudget& budget, RubeScenePlan::Body& out);

private:
    static bool readFixture(const std::string& label, const Json::Value& value,
                            const RubeScenePlan::Body& body, int bodyKey,
                            std::vector<std::string>& skipped, RubeSceneBudget& budget,
                            RubeScenePlan::Fixture& out);
};
