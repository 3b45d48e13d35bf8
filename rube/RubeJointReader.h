#pragma once
#include "rube/b2dJsonCustomProperties.h"
#include "rube/b2dJsonJointRecord.h"

#include <box2d/box2d.h>
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

// Builds one joint of a scene file, turning the file's 2.3 vocabulary into
// Box2D 2.4.1 joints. Joints on missing or skipped bodies, unknown types and
// bad numbers are skipped and described in `skipped`.
class RubeJointReader {
public:
    using DefCallback = std::function<void(int jointIndex, b2JointDef& def)>;

    struct Result {
        b2Joint* joint = nullptr;
        std::string name;
        b2dJsonCustomProperties properties;
        b2dJsonJointRecord record;
    };

    static bool isGear(const Json::Value& value);

    // `bodies` and `joints` map file indices to what was built (null where the
    // item was skipped); gears look their two joints up in `joints`.
    static bool read(int index, const Json::Value& value, b2World* world,
                     const std::vector<b2Body*>& bodies, const std::vector<b2Joint*>& joints,
                     const DefCallback& callback, std::vector<std::string>& skipped,
                     Result& out);
};
