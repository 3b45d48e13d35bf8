/*
 * Holds named values in six maps, one per kind, and converts them from and to a JSON array of
 * entries. In reading, readJson hands each entry to readOne, which either stores the value and
 * returns an empty string or returns the reason it was refused, and readJson turns that reason
 * into a skipped line. Reading and merging insert without overwriting, so a value already held
 * wins, while the header's setters replace it. Writing goes map by map, so entries come out
 * grouped by kind and sorted by name, not in the order they were read.
 */
#include "rube/b2dJsonCustomProperties.h"

#include "rube/RubeNumbers.h"

#include <cmath>
#include <utility>

namespace {

// Uses find because operator[] would add the missing name to the map. The result is a copy, so it
// stays valid after the map changes or a temporary default is gone.
template <class Map, class T>
T lookup(const Map& map, const std::string& name, const T& def) {
    auto it = map.find(name);
    return it == map.end() ? def : it->second;
}

// Fills `out` after all four parts have passed, so [255, 0, 0, 256] is refused and leaves it
// untouched. isInt comes before asInt because asInt fails hard on a value such as a string.
bool readColor(const Json::Value& v, b2dJsonColor4& out) {
    if (!v.isArray() || v.size() != 4) return false;
    int c[4];
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        if (!v[i].isInt()) return false;
        c[i] = v[i].asInt();
        if (c[i] < 0 || c[i] > 255) return false;
    }
    out.r = c[0];
    out.g = c[1];
    out.b = c[2];
    out.a = c[3];
    return true;
}

}  // namespace

int b2dJsonCustomProperties::getInt(const std::string& name, int def) const {
    return lookup(m_ints, name, def);
}
float b2dJsonCustomProperties::getFloat(const std::string& name, float def) const {
    return lookup(m_floats, name, def);
}
std::string b2dJsonCustomProperties::getString(const std::string& name,
                                               const std::string& def) const {
    return lookup(m_strings, name, def);
}
bool b2dJsonCustomProperties::getBool(const std::string& name, bool def) const {
    return lookup(m_bools, name, def);
}
b2Vec2 b2dJsonCustomProperties::getVec2(const std::string& name, const b2Vec2& def) const {
    return lookup(m_vec2s, name, def);
}
b2dJsonColor4 b2dJsonCustomProperties::getColor(const std::string& name,
                                                const b2dJsonColor4& def) const {
    return lookup(m_colors, name, def);
}

bool b2dJsonCustomProperties::empty() const {
    return m_ints.empty() && m_floats.empty() && m_strings.empty() && m_bools.empty() &&
           m_vec2s.empty() && m_colors.empty();
}

void b2dJsonCustomProperties::clear() {
    m_ints.clear();
    m_floats.clear();
    m_strings.clear();
    m_bools.clear();
    m_vec2s.clear();
    m_colors.clear();
}

void b2dJsonCustomProperties::addMissing(const b2dJsonCustomProperties& other) {
    // With nothing held, a plain copy gives the same result as the inserts below.
    if (empty()) {
        *this = other;
        return;
    }
    // A map's range insert passes over names already present: if this object has int "speed" 3 and
    // `other` has 5, it stays 3. A float "speed" in `other` is still taken, as each kind is merged
    // apart.
    m_ints.insert(other.m_ints.begin(), other.m_ints.end());
    m_floats.insert(other.m_floats.begin(), other.m_floats.end());
    m_strings.insert(other.m_strings.begin(), other.m_strings.end());
    m_bools.insert(other.m_bools.begin(), other.m_bools.end());
    m_vec2s.insert(other.m_vec2s.begin(), other.m_vec2s.end());
    m_colors.insert(other.m_colors.begin(), other.m_colors.end());
}

void b2dJsonCustomProperties::readJson(const Json::Value& list, const std::string& label,
                                       std::vector<std::string>& skipped) {
    // A null list counts as no properties and is not reported.
    if (list.isNull()) return;
    if (!list.isArray()) {
        skipped.push_back(label + ": customProperties is not an array");
        return;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& entry = list[i];
        // A null entry ends the list; entries behind it are neither read nor reported.
        if (entry.isNull()) break;
        std::string why = readOne(entry);
        if (!why.empty()) {
            std::string name;
            // The entry may be no object or lack a name, so the index identifies it and the name
            // is added if there is one. Label "body 3" with a bad entry 1 named speed gives "body
            // 3 custom property 1 (speed): int value is not an integer".
            const Json::Value& n = RubeNumbers::member(entry, "name");
            if (n.isString()) name = " (" + n.asString() + ")";
            skipped.push_back(label + " custom property " + std::to_string(i) + name + ": " + why);
        }
    }
}

// Tries the kinds in a fixed order and lets the first non-null one decide. An entry with both an
// int and a float stores just the int, and a malformed int refuses the entry even if its float is
// good.
std::string b2dJsonCustomProperties::readOne(const Json::Value& entry) {
    if (!entry.isObject()) return "not an object";
    const Json::Value& n = RubeNumbers::member(entry, "name");
    if (!n.isString()) return "has no name";
    const std::string name = n.asString();

    const Json::Value& vi = RubeNumbers::member(entry, "int");
    if (!vi.isNull()) {
        if (!vi.isInt()) return "int value is not an integer";
        // emplace does nothing when the name exists, so the first entry counts. The repeat still
        // returns an empty string and is not reported.
        m_ints.emplace(name, vi.asInt());
        return std::string();
    }
    const Json::Value& vf = RubeNumbers::member(entry, "float");
    if (!vf.isNull()) {
        float f = 0.0f;
        if (RubeNumbers::readFloat(vf, f) != RubeRead::Ok) return "float value is not a number";
        // Checked apart from the parse, so infinity and NaN get their own reason and never enter
        // the map from a file.
        if (!std::isfinite(f)) return "float value is not finite";
        m_floats.emplace(name, f);
        return std::string();
    }
    const Json::Value& vs = RubeNumbers::member(entry, "string");
    if (!vs.isNull()) {
        if (!vs.isString()) return "string value is not a string";
        m_strings.emplace(name, vs.asString());
        return std::string();
    }
    const Json::Value& vb = RubeNumbers::member(entry, "bool");
    if (!vb.isNull()) {
        if (!vb.isBool()) return "bool value is not a boolean";
        m_bools.emplace(name, vb.asBool());
        return std::string();
    }
    const Json::Value& vv = RubeNumbers::member(entry, "vec2");
    if (!vv.isNull()) {
        b2Vec2 v;
        if (RubeNumbers::readVec(vv, v) != RubeRead::Ok) return "vec2 value is not a vector";
        if (!RubeNumbers::isFinite(v)) return "vec2 value is not finite";
        m_vec2s.emplace(name, v);
        return std::string();
    }
    const Json::Value& vc = RubeNumbers::member(entry, "color");
    if (!vc.isNull()) {
        b2dJsonColor4 c;
        if (!readColor(vc, c)) return "color value is not four integers 0 to 255";
        m_colors.emplace(name, c);
        return std::string();
    }
    return "has no value of a known type";
}

Json::Value b2dJsonCustomProperties::toJson(bool humanReadable) const {
    Json::Value out(Json::arrayValue);
    // `kind` becomes the key readOne looks for: int "speed" 3 is written as {"name": "speed",
    // "int": 3}. A new kind needs the same word in both places.
    auto entry = [&out](const std::string& name, const char* kind, const Json::Value& v) {
        Json::Value e(Json::objectValue);
        e["name"] = name;
        e[kind] = v;
        out.append(std::move(e));
    };
    for (const auto& p : m_ints) entry(p.first, "int", Json::Value(p.second));
    for (const auto& p : m_floats)
        entry(p.first, "float", RubeNumbers::floatToJson(p.second, humanReadable));
    for (const auto& p : m_strings) entry(p.first, "string", Json::Value(p.second));
    for (const auto& p : m_bools) entry(p.first, "bool", Json::Value(p.second));
    for (const auto& p : m_vec2s)
        entry(p.first, "vec2", RubeNumbers::vecToJson(p.second, humanReadable));
    for (const auto& p : m_colors) {
        // The order red, green, blue, alpha must match the one readColor expects.
        Json::Value c(Json::arrayValue);
        c.append(p.second.r);
        c.append(p.second.g);
        c.append(p.second.b);
        c.append(p.second.a);
        entry(p.first, "color", c);
    }
    return out;
}
