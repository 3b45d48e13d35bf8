#pragma once
#include "rube/b2dJsonImage.h"

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

// Reads one image record of a scene file. An image on a skipped or unknown
// body, or with bad numbers, is skipped and described in `skipped`.
class RubeImageReader {
public:
    static std::unique_ptr<b2dJsonImage> read(int index, const Json::Value& value,
                                              const std::vector<b2Body*>& bodies,
                                              std::vector<std::string>& skipped);
};
