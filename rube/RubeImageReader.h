#pragma once
#include "rube/RubeScenePlan.h"

#include <json/json.h>

#include <string>
#include <vector>

// Reads one image record of a scene file into a plan. An image on a skipped
// or unknown body, or with bad numbers, is skipped and described in
// `skipped`.
class RubeImageReader {
public:
    // `bodyPlaces` maps the file's body indices to places in the plan's
    // bodies (-1 where the body was left out). False when it is skipped.
    static bool read(int index, const Json::Value& value, const std::vector<int>& bodyPlaces,
                     std::vector<std::string>& skipped, RubeScenePlan::Image& out);
};
