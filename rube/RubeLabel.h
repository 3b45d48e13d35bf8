#pragma once
#include <json/json.h>

#include <string>

// How a skipped item is named in the list the caller logs:
// "body 3 (chassis)", "joint 0", "image 2 (logo)". Index -1 leaves it out.
class RubeLabel {
public:
    static std::string item(const char* kind, int index, const Json::Value& obj);
};
