#pragma once
#include "rube/RubeLimits.h"
#include "rube/b2dJsonCustomProperties.h"

#include <box2d/box2d.h>
#include <json/json.h>

#include <string>
#include <vector>

// Builds one body of a scene file, with its fixtures, in a world. Every
// number and shape is checked before Box2D sees it: a bad body is not
// created at all, a bad fixture is left off its body; each skip is described
// in `skipped`.
class RubeBodyReader {
public:
    struct Fixture {
        b2Fixture* fixture = nullptr;
        std::string name;
        b2dJsonCustomProperties properties;
    };
    struct Result {
        b2Body* body = nullptr;
        std::string name;
        b2dJsonCustomProperties properties;
        // In file order.
        std::vector<Fixture> fixtures;
    };

    // `index` is the body's place in the file (-1 when it has none). False
    // (and out.body null) when the body was skipped. Fixtures and vertices
    // past what is left in `budget` are skipped.
    static bool read(int index, const Json::Value& value, b2World* world,
                     std::vector<std::string>& skipped, RubeSceneBudget& budget, Result& out);

private:
    static bool readFixture(const std::string& label, const Json::Value& value, b2Body* body,
                            std::vector<std::string>& skipped, RubeSceneBudget& budget,
                            Fixture& out);
};
