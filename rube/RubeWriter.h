#pragma once
#include <box2d/box2d.h>
#include <json/json.h>

#include <map>

class b2dJson;
class b2dJsonImage;

// Writes bodies, fixtures, joints and images back in the scene-file format,
// in the file's 2.3 vocabulary (ropes, spring frequencies), so a written
// scene reads back as the same world.
class RubeWriter {
public:
    using BodyIndex = std::map<const b2Body*, int>;
    using JointIndex = std::map<const b2Joint*, int>;

    RubeWriter(const b2dJson& names, bool humanReadable)
        : m_names(names), m_humanReadable(humanReadable) {}

    Json::Value body(const b2Body* body) const;
    Json::Value fixture(const b2Fixture* fixture) const;
    // Null when a body or gear joint it needs is not in the indices.
    Json::Value joint(const b2Joint* joint, const BodyIndex& bodies, const JointIndex& joints) const;
    Json::Value image(const b2dJsonImage& image, const BodyIndex& bodies) const;

private:
    Json::Value f(float v) const;
    Json::Value v(const b2Vec2& p) const;
    // Writes the spring in 2.3 words; returns the frequency written (Hz).
    float spring(Json::Value& out, b2Joint* joint, const char* freqKey, const char* ratioKey,
                 float stiffness, float damping, bool angular) const;

    const b2dJson& m_names;
    bool m_humanReadable;
};
