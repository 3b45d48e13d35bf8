#pragma once
#include <box2d/box2d.h>
#include <json/json.h>

#include <string>
#include <vector>

// Reads the members of one scene-file object with defaults and checks. The
// first problem met (a member of the wrong type, a number that is not finite
// or out of its range) is kept; the caller skips the item when there is one.
// Missing members silently take their defaults.
class RubeMemberReader {
public:
    explicit RubeMemberReader(const Json::Value& obj);

    bool has(const char* key) const;
    const Json::Value& value(const char* key) const;

    float getFloat(const char* key, float def, float lo, float hi);
    // Both components finite and within [-bound, bound].
    b2Vec2 getVec(const char* key, const b2Vec2& def, float bound);
    // False when the member is missing (out is then empty).
    bool getVecList(const char* key, std::vector<b2Vec2>& out, float bound);
    // JSON booleans, and the integers 0 and 1 older writers use.
    bool getBool(const char* key, bool def);
    int getInt(const char* key, int def, int lo, int hi);
    std::string getString(const char* key, const std::string& def = std::string());

    void fail(const std::string& why);
    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }

private:
    bool checkRange(const char* key, float v, float lo, float hi);

    const Json::Value& m_obj;
    std::string m_problem;
    // The object's members, listed once when there are few: an item is read
    // by a few dozen names, most of them absent, and a scan of its handful
    // of keys costs far less than as many searches of jsoncpp's map (the
    // bulk of building a section mid-race). A larger object is searched.
    struct Member {
        const char* name;
        std::size_t length;
        const Json::Value* value;
    };
    static constexpr int kListed = 24;
    Member m_members[kListed];
    int m_listed = -1;  // -1: not listed
};
