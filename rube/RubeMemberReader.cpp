/*
 * Fetches members of one JSON object by name, converts them and checks them against bounds the
 * caller passes. The constructor lists the members of a small object, and the getters all look
 * theirs up through value(). A getter that meets a problem records it and still returns, so a
 * caller can read a whole item and ask ok() once at the end. The reader only refers to the object,
 * which must outlive it unchanged.
 */
#include "rube/RubeMemberReader.h"

#include "rube/RubeNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%g", v);
    return buf;
}

}  // namespace

RubeMemberReader::RubeMemberReader(const Json::Value& obj) : m_obj(obj) {
    // A non-object, or one with 25 members or more, stays unlisted and value() goes through
    // RubeNumbers::member; an empty object is listed with none.
    if (!obj.isObject() || obj.size() > static_cast<Json::ArrayIndex>(kListed)) return;
    m_listed = 0;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const char* end = nullptr;
        const char* name = it.memberName(&end);
        m_members[m_listed++] = {name, static_cast<std::size_t>(end - name), &*it};
    }
}

// A member that is present but null counts as absent.
bool RubeMemberReader::has(const char* key) const { return !value(key).isNull(); }

const Json::Value& RubeMemberReader::value(const char* key) const {
    if (m_listed < 0) return RubeNumbers::member(m_obj, key);
    const std::size_t length = std::strlen(key);
    for (int i = 0; i < m_listed; ++i) {
        const Member& m = m_members[i];
        if (m.length == length && std::memcmp(m.name, key, length) == 0) return *m.value;
    }
    return RubeNumbers::none();
}

void RubeMemberReader::fail(const std::string& why) {
    // An empty text would count as no problem, since ok() only tests for emptiness.
    if (m_problem.empty()) m_problem = why;
}

bool RubeMemberReader::checkRange(const char* key, float v, float lo, float hi) {
    // NaN must be caught first: it compares false with both bounds and would pass as in range.
    if (!std::isfinite(v)) {
        fail(std::string(key) + " is not finite");
        return false;
    }
    if (v < lo || v > hi) {
        fail(std::string(key) + " is " + number(v) + ", outside [" + number(lo) + ", " +
             number(hi) + "]");
        return false;
    }
    return true;
}

float RubeMemberReader::getFloat(const char* key, float def, float lo, float hi) {
    float v = def;
    switch (RubeNumbers::readFloat(value(key), v)) {
    case RubeRead::Missing:
        // The default goes back unchecked, even if it lies outside [lo, hi].
        return def;
    case RubeRead::Bad:
        fail(std::string(key) + " is not a number");
        return def;
    case RubeRead::Ok:
        break;
    }
    return checkRange(key, v, lo, hi) ? v : def;
}

b2Vec2 RubeMemberReader::getVec(const char* key, const b2Vec2& def, float bound) {
    b2Vec2 v = def;
    switch (RubeNumbers::readVec(value(key), v)) {
    case RubeRead::Missing:
        return def;
    case RubeRead::Bad:
        fail(std::string(key) + " is not a vector");
        return def;
    case RubeRead::Ok:
        break;
    }
    if (!checkRange(key, v.x, -bound, bound) || !checkRange(key, v.y, -bound, bound)) return def;
    return v;
}

bool RubeMemberReader::getVecList(const char* key, std::vector<b2Vec2>& out, float bound) {
    switch (RubeNumbers::readVecList(value(key), out)) {
    case RubeRead::Missing:
        return false;
    case RubeRead::Bad:
        fail(std::string(key) + " is not a list of vectors");
        // True because the member exists; readVecList has already emptied out, and ok() is now
        // false.
        return true;
    case RubeRead::Ok:
        break;
    }
    for (const b2Vec2& v : out) {
        if (!checkRange(key, v.x, -bound, bound) || !checkRange(key, v.y, -bound, bound)) {
            // One bad point drops the whole list; the loop must end here, as clearing invalidates
            // its iterators.
            out.clear();
            break;
        }
    }
    return true;
}

bool RubeMemberReader::getBool(const char* key, bool def) {
    const Json::Value& v = value(key);
    if (v.isNull()) return def;
    if (v.isBool()) return v.asBool();
    // isInt comes first because asInt throws on a number that doesn't fit an int.
    if (v.isInt() && (v.asInt() == 0 || v.asInt() == 1)) return v.asInt() == 1;
    fail(std::string(key) + " is not a boolean");
    return def;
}

int RubeMemberReader::getInt(const char* key, int def, int lo, int hi) {
    const Json::Value& v = value(key);
    if (v.isNull()) return def;
    if (!v.isInt()) {
        fail(std::string(key) + " is not an integer");
        return def;
    }
    int i = v.asInt();
    if (i < lo || i > hi) {
        fail(std::string(key) + " is " + std::to_string(i) + ", outside [" + std::to_string(lo) +
             ", " + std::to_string(hi) + "]");
        return def;
    }
    return i;
}

std::string RubeMemberReader::getString(const char* key, const std::string& def) {
    const Json::Value& v = value(key);
    if (v.isNull()) return def;
    if (!v.isString()) {
        fail(std::string(key) + " is not a string");
        return def;
    }
    return v.asString();
}
