#pragma once
#include <box2d/box2d.h>
#include <json/json.h>

#include <string>
#include <vector>

// How a member read from a scene file turned out: absent (take the default),
// read, or present but not of the expected form.
enum class RubeRead { Missing, Ok, Bad };

// The number encodings of RUBE scene files. A float is a JSON number or an
// 8-digit hex string of its IEEE single bits; a vector is {"x","y"} or the
// integer 0; a vector list is two parallel arrays. None of these functions
// throws, whatever the JSON holds.
class RubeNumbers {
public:
    static RubeRead readFloat(const Json::Value& v, float& out);
    static RubeRead readVec(const Json::Value& v, b2Vec2& out);
    // Element `index` of a vector list {"x":[...],"y":[...]}.
    static RubeRead readVecAt(const Json::Value& list, int index, b2Vec2& out);
    // The whole list; Bad when the two arrays differ in length or hold a non-float.
    static RubeRead readVecList(const Json::Value& list, std::vector<b2Vec2>& out);

    // "3F800000" -> 1.0f; exactly eight hex digits, either case.
    static bool parseHexFloat(const std::string& s, float& out);
    static std::string hexFloat(float f);

    // Writers: decimal numbers when humanReadable, else hex strings with 0 and 1
    // kept as plain integers (as RUBE itself saves them).
    static Json::Value floatToJson(float f, bool humanReadable);
    static Json::Value vecToJson(const b2Vec2& v, bool humanReadable);
    static Json::Value vecListToJson(const b2Vec2* v, int count, bool humanReadable);

    // A null value that outlives any caller.
    static const Json::Value& none();
    // obj[name] when obj is an object that has it, else a null value.
    static const Json::Value& member(const Json::Value& obj, const char* name);
    // list[index] when list is an array that long, else a null value.
    static const Json::Value& element(const Json::Value& list, int index);

    static bool isFinite(const b2Vec2& v);
};
