#pragma once
#include "rube/b2dJsonColor4.h"

#include <box2d/box2d.h>
#include <json/json.h>

#include <map>
#include <string>
#include <vector>

// The custom properties of one item (world, body, fixture, joint or image).
// Each kind has its own names: an int "speed" and a float "speed" can both
// exist. When a file names a property twice the first one counts.
class b2dJsonCustomProperties {
public:
    bool hasInt(const std::string& name) const { return m_ints.count(name) != 0; }
    bool hasFloat(const std::string& name) const { return m_floats.count(name) != 0; }
    bool hasString(const std::string& name) const { return m_strings.count(name) != 0; }
    bool hasBool(const std::string& name) const { return m_bools.count(name) != 0; }
    bool hasVec2(const std::string& name) const { return m_vec2s.count(name) != 0; }
    bool hasColor(const std::string& name) const { return m_colors.count(name) != 0; }

    int getInt(const std::string& name, int def) const;
    float getFloat(const std::string& name, float def) const;
    std::string getString(const std::string& name, const std::string& def) const;
    bool getBool(const std::string& name, bool def) const;
    b2Vec2 getVec2(const std::string& name, const b2Vec2& def) const;
    b2dJsonColor4 getColor(const std::string& name, const b2dJsonColor4& def) const;

    void setInt(const std::string& name, int v) { m_ints[name] = v; }
    void setFloat(const std::string& name, float v) { m_floats[name] = v; }
    void setString(const std::string& name, const std::string& v) { m_strings[name] = v; }
    void setBool(const std::string& name, bool v) { m_bools[name] = v; }
    void setVec2(const std::string& name, const b2Vec2& v) { m_vec2s[name] = v; }
    void setColor(const std::string& name, const b2dJsonColor4& v) { m_colors[name] = v; }

    bool empty() const;
    void clear();
    // Takes every property of `other` this one does not have yet (the first
    // one counts, as when a file names one twice).
    void addMissing(const b2dJsonCustomProperties& other);

    // Reads a "customProperties" array. A bad entry is left out and described,
    // prefixed with `label`, in `skipped`; the others are kept.
    void readJson(const Json::Value& list, const std::string& label,
                  std::vector<std::string>& skipped);
    // The "customProperties" array for this item (empty array when none).
    Json::Value toJson(bool humanReadable) const;

private:
    std::string readOne(const Json::Value& entry);

    std::map<std::string, int> m_ints;
    std::map<std::string, float> m_floats;
    std::map<std::string, std::string> m_strings;
    std::map<std::string, bool> m_bools;
    std::map<std::string, b2Vec2> m_vec2s;
    std::map<std::string, b2dJsonColor4> m_colors;
};
