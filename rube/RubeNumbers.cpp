/*
 * Converts between JSON values and floats, vectors and vector lists, in both directions. Apart
 * from the plain 0, reading a vector or list comes down to readFloat on each component, and a
 * missing coordinate makes the whole Bad. The lookups hand back one shared null value when there
 * is nothing to find, which readFloat takes as Missing. Non-finite numbers still read as Ok, so
 * range checks are left to the caller.
 */
#include "rube/RubeNumbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

const Json::Value& nullValue() {
    static const Json::Value value;
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Casting an out-of-range double to float is undefined; saturate to infinity
// instead so the range checks downstream see it as not finite.
float toFloat(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    // A file's 1e39 becomes infinity here, which RubeMemberReader::checkRange reports as not
    // finite.
    if (d > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double>(FLT_MAX)) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// The shortest decimal that reads back as the same float, so human-readable
// files show 0.2 rather than 0.200000003.
// (The fewest significant digits that read back; every libc++ has printf,
// not every one a floating-point to_chars.)
double shortestDouble(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart. 0.2f matches at one digit,
    // 16777216 only at eight, since seven give 16777220.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof(buf), "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
    }
    return static_cast<double>(f);
}

}  // namespace

const Json::Value& RubeNumbers::none() {
    return nullValue();
}

const Json::Value& RubeNumbers::member(const Json::Value& obj, const char* name) {
    // find() accepts only objects and null, so other types are turned away first.
    if (!obj.isObject()) return nullValue();
    const Json::Value* found = obj.find(name, name + std::strlen(name));
    return found ? *found : nullValue();
}

const Json::Value& RubeNumbers::element(const Json::Value& list, int index) {
    if (!list.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= list.size())
        return nullValue();
    return list[static_cast<Json::ArrayIndex>(index)];
}

bool RubeNumbers::parseHexFloat(const std::string& s, float& out) {
    if (s.size() != 8) return false;
    uint32_t bits = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0) return false;
        // Eight digits of four bits fill the 32 exactly, highest first: "C0000000" gives sign 1,
        // exponent 128 and no fraction, so -2.0f.
        bits = (bits << 4) | static_cast<uint32_t>(d);
    }
    std::memcpy(&out, &bits, sizeof(out));
    return true;
}

std::string RubeNumbers::hexFloat(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    char buf[16];
    // Leading zeros are kept because parseHexFloat refuses any length but eight.
    std::snprintf(buf, sizeof(buf), "%08X", static_cast<unsigned>(bits));
    return buf;
}

RubeRead RubeNumbers::readFloat(const Json::Value& v, float& out) {
    if (v.isNull()) return RubeRead::Missing;
    if (v.isNumeric()) {
        out = toFloat(v.asDouble());
        return RubeRead::Ok;
    }
    // A string of the wrong form leaves out untouched, while "7F800000" (infinity) reads as Ok.
    if (v.isString() && parseHexFloat(v.asString(), out)) return RubeRead::Ok;
    return RubeRead::Bad;
}

RubeRead RubeNumbers::readVec(const Json::Value& v, b2Vec2& out) {
    if (v.isNull()) return RubeRead::Missing;
    if (v.isNumeric()) {
        // Only zero may stand for a whole vector: 0.0 passes as well as 0, but 1 is Bad.
        if (v.asDouble() != 0.0) return RubeRead::Bad;
        out.SetZero();
        return RubeRead::Ok;
    }
    if (!v.isObject()) return RubeRead::Bad;
    // Read into locals so that out keeps its old value if y turns out bad.
    float x = 0.0f;
    float y = 0.0f;
    if (readFloat(member(v, "x"), x) != RubeRead::Ok) return RubeRead::Bad;
    if (readFloat(member(v, "y"), y) != RubeRead::Ok) return RubeRead::Bad;
    out.Set(x, y);
    return RubeRead::Ok;
}

RubeRead RubeNumbers::readVecAt(const Json::Value& list, int index, b2Vec2& out) {
    if (list.isNull()) return RubeRead::Missing;
    const Json::Value& xs = member(list, "x");
    const Json::Value& ys = member(list, "y");
    if (!xs.isArray() || !ys.isArray()) return RubeRead::Bad;
    float x = 0.0f;
    float y = 0.0f;
    // An index past the end gives a null element, which reads as Missing and so ends as Bad here.
    if (readFloat(element(xs, index), x) != RubeRead::Ok) return RubeRead::Bad;
    if (readFloat(element(ys, index), y) != RubeRead::Ok) return RubeRead::Bad;
    out.Set(x, y);
    return RubeRead::Ok;
}

RubeRead RubeNumbers::readVecList(const Json::Value& list, std::vector<b2Vec2>& out) {
    // With the clear() in the loop, this leaves out empty on every result but Ok.
    out.clear();
    if (list.isNull()) return RubeRead::Missing;
    const Json::Value& xs = member(list, "x");
    const Json::Value& ys = member(list, "y");
    if (!xs.isArray() || !ys.isArray() || xs.size() != ys.size()) return RubeRead::Bad;
    out.reserve(xs.size());
    for (Json::ArrayIndex i = 0; i < xs.size(); ++i) {
        float x = 0.0f;
        float y = 0.0f;
        if (readFloat(xs[i], x) != RubeRead::Ok || readFloat(ys[i], y) != RubeRead::Ok) {
            out.clear();
            return RubeRead::Bad;
        }
        out.emplace_back(x, y);
    }
    return RubeRead::Ok;
}

Json::Value RubeNumbers::floatToJson(float f, bool humanReadable) {
    if (humanReadable) return Json::Value(shortestDouble(f));
    // Minus zero equals 0.0f, so its sign is lost here. readFloat takes the plain integers back as
    // numbers; 2.0f goes on to become "40000000".
    if (f == 0.0f) return Json::Value(0);
    if (f == 1.0f) return Json::Value(1);
    return Json::Value(hexFloat(f));
}

Json::Value RubeNumbers::vecToJson(const b2Vec2& v, bool humanReadable) {
    // readVec takes this single 0 back as the zero vector, in either format.
    if (v.x == 0.0f && v.y == 0.0f) return Json::Value(0);
    Json::Value out(Json::objectValue);
    out["x"] = floatToJson(v.x, humanReadable);
    out["y"] = floatToJson(v.y, humanReadable);
    return out;
}

Json::Value RubeNumbers::vecListToJson(const b2Vec2* v, int count, bool humanReadable) {
    Json::Value out(Json::objectValue);
    Json::Value xs(Json::arrayValue);
    Json::Value ys(Json::arrayValue);
    // Both arrays grow in step, so they have the equal lengths readVecList demands; a count of 0
    // gives two empty ones.
    for (int i = 0; i < count; ++i) {
        xs.append(floatToJson(v[i].x, humanReadable));
        ys.append(floatToJson(v[i].y, humanReadable));
    }
    out["x"] = std::move(xs);
    out["y"] = std::move(ys);
    return out;
}

bool RubeNumbers::isFinite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
