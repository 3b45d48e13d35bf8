#pragma once
#include "rube/RubeScenePlan.h"

#include <json/json.h>

#include <string>
#include <vector>

// Reads one joint of a scene file into a plan, turning the file's 2.3
// vocabulary into Box2D 2.4.1 joint definitions. Joints on missing or
// skipped bodies, unknown types and bad numbers are skipped and described in
// `skipped`.
class RubeJointReader {
public:
    static bool isGear(const Json::Value& value);

    // `bodyPlaces` and `jointPlaces` map file indices to places in `bodies`
    // and `joints` (-1 where the item was left out); gears look their two
    // joints up there.
    static bool read(int index, const Json::Value& value,
                     const std::vector<RubeScenePlan::Body>& bodies, const std::vector<int>& bodyPlaces,
                     const std::vector<RubeScenePlan::Joint>& joints, const std::vector<int>& jointPlaces,
                     std::vector<std::string>& skipped, RubeScenePlan::Joint& out);
};
