#pragma once
#include "rube/RubeLimits.h"
#include "rube/RubeScenePlan.h"
#include "rube/b2dJsonColor4.h"
#include "rube/b2dJsonCustomProperties.h"
#include "rube/b2dJsonImage.h"
#include "rube/b2dJsonJointRecord.h"

#include <box2d/box2d.h>
#include <json/json.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Reader and writer of RUBE scene files for Box2D 2.4.1. One object per
// load: names, images, custom properties and joint records of what it read
// live as long as it does; bodies, fixtures and joints belong to the world.
//
// Scene files come from outside the program. Every item is checked before
// Box2D sees it; a bad one is skipped (with what depends on it), never
// repaired, and described in getSkipped() for the caller to log.
class b2dJson {
public:
    // Called with each joint definition just before its joint is created.
    using JointDefCallback = std::function<void(int jointIndex, b2JointDef& def)>;

    // Floats are written as hex strings unless useHumanReadableFloats.
    explicit b2dJson(bool useHumanReadableFloats = false);
    ~b2dJson();
    b2dJson(const b2dJson&) = delete;
    b2dJson& operator=(const b2dJson&) = delete;

    void setUseHumanReadableFloats(bool on) { m_humanReadable = on; }
    bool getUseHumanReadableFloats() const { return m_humanReadable; }

    // --- reading ---

    // Without a world, builds a new one from the file (the caller owns it);
    // with one, adds the file's bodies, joints and images to it. Null with
    // errorMsg filled when the text is not a scene (does not parse, root not
    // an object). Items that cannot be built are skipped, see getSkipped().
    b2World* readFromString(const std::string& text, std::string& errorMsg,
                            b2World* existingWorld = nullptr,
                            const JointDefCallback& jointDefCallback = nullptr);
    // The same from a scene already parsed (see parseScene).
    b2World* readFromValue(const Json::Value& root, std::string& errorMsg,
                           b2World* existingWorld = nullptr,
                           const JointDefCallback& jointDefCallback = nullptr);
    // The same from a scene already read into a plan: only Box2D's calls
    // are left, so this is what a caller does at the moment the bodies must
    // appear. The plan is not changed and can be made again elsewhere.
    b2World* readFromPlan(const RubeScenePlan& plan, std::string& errorMsg,
                          b2World* existingWorld = nullptr,
                          const JointDefCallback& jointDefCallback = nullptr);
    // Parses scene text with the reader's limits; false with errorMsg filled.
    static bool parseScene(const std::string& text, Json::Value& root, std::string& errorMsg);
    // Builds one body (as b2j(body) writes it) in the world; null when skipped.
    b2Body* j2b2Body(b2World* world, const Json::Value& bodyValue);
    // One line per item left out, e.g. "body 3 (wheel) fixture 1: polygon has
    // collinear points", in the order met; past a few hundred in one load,
    // one line counts the rest.
    const std::vector<std::string>& getSkipped() const { return m_skipped; }
    // What a log shows of them: the first few lines, then one that counts the
    // rest, so a file of a million bad items writes a handful of lines.
    std::vector<std::string> getSkippedSummary() const;

    // The file's number encoding, for callers that read scene JSON
    // themselves: value[name] (or element `index` of a list there). Anything
    // missing, malformed or not finite gives the default.
    static float jsonToFloat(const char* name, const Json::Value& value, int index = -1,
                             float defaultValue = 0.0f);
    static b2Vec2 jsonToVec(const char* name, const Json::Value& value, int index = -1,
                            const b2Vec2& defaultValue = b2Vec2(0.0f, 0.0f));

    // --- writing ---

    // The whole world as a scene: its bodies and joints, the images known to
    // this object, world custom properties.
    Json::Value b2j(const b2World* world) const;
    Json::Value b2j(const b2Body* body) const;
    Json::Value b2j(const b2Fixture* fixture) const;
    std::string writeToString(const b2World* world) const;

    // --- what this object read (or was told about), in loader order ---

    int getAllBodies(std::vector<b2Body*>& out) const;
    int getAllFixtures(std::vector<b2Fixture*>& out) const;
    int getAllJoints(std::vector<b2Joint*>& out) const;
    int getAllImages(std::vector<b2dJsonImage*>& out) const;

    b2Body* getBodyByName(const std::string& name) const;
    b2Fixture* getFixtureByName(const std::string& name) const;
    b2Joint* getJointByName(const std::string& name) const;
    b2dJsonImage* getImageByName(const std::string& name) const;
    // Append every match; return how many were appended.
    int getBodiesByName(const std::string& name, std::vector<b2Body*>& out) const;
    int getFixturesByName(const std::string& name, std::vector<b2Fixture*>& out) const;
    int getJointsByName(const std::string& name, std::vector<b2Joint*>& out) const;
    int getImagesByName(const std::string& name, std::vector<b2dJsonImage*>& out) const;

    // Empty when the item has no name.
    std::string getBodyName(const b2Body* body) const;
    std::string getFixtureName(const b2Fixture* fixture) const;
    std::string getJointName(const b2Joint* joint) const;
    void setBodyName(b2Body* body, const std::string& name);
    void setFixtureName(b2Fixture* fixture, const std::string& name);
    void setJointName(b2Joint* joint, const std::string& name);

    // Takes a copy for writing out with the world; returns the stored one.
    b2dJsonImage* addImage(const b2dJsonImage& image);

    // --- joints in the file's 2.3 words ---

    // The record of a joint this object read (null for others).
    const b2dJsonJointRecord* getJointRecord(const b2Joint* joint) const;
    // Scene-file type word: "rope" for a rope, else from the Box2D type.
    std::string getJointTypeName(const b2Joint* joint) const;
    // Sets a distance, wheel, weld or mouse joint's spring from frequency
    // (Hz) and damping ratio, as at creation, and keeps the record in step.
    bool setJointSpring(b2Joint* joint, float frequencyHz, float dampingRatio);

    // --- world settings the file carries beyond b2World ---

    int getVelocityIterations() const { return m_velocityIterations; }
    int getPositionIterations() const { return m_positionIterations; }
    float getStepsPerSecond() const { return m_stepsPerSecond; }

    // --- custom properties of a world, body, fixture, joint or image ---

    const b2dJsonCustomProperties* getCustomProperties(const b2World* item) const;
    const b2dJsonCustomProperties* getCustomProperties(const b2Body* item) const;
    const b2dJsonCustomProperties* getCustomProperties(const b2Fixture* item) const;
    const b2dJsonCustomProperties* getCustomProperties(const b2Joint* item) const;
    const b2dJsonCustomProperties* getCustomProperties(const b2dJsonImage* item) const;
    b2dJsonCustomProperties& editCustomProperties(const b2World* item);
    b2dJsonCustomProperties& editCustomProperties(const b2Body* item);
    b2dJsonCustomProperties& editCustomProperties(const b2Fixture* item);
    b2dJsonCustomProperties& editCustomProperties(const b2Joint* item);
    b2dJsonCustomProperties& editCustomProperties(b2dJsonImage* item);

    template <class Item>
    bool hasCustomInt(const Item* item, const std::string& name) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p && p->hasInt(name);
    }
    template <class Item>
    bool hasCustomFloat(const Item* item, const std::string& name) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p && p->hasFloat(name);
    }
    template <class Item>
    bool hasCustomString(const Item* item, const std::string& name) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p && p->hasString(name);
    }
    template <class Item>
    bool hasCustomBool(const Item* item, const std::string& name) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p && p->hasBool(name);
    }
    template <class Item>
    bool hasCustomVec2(const Item* item, const std::string& name) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p && p->hasVec2(name);
    }
    template <class Item>
    bool hasCustomColor(const Item* item, const std::string& name) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p && p->hasColor(name);
    }

    template <class Item>
    int getCustomInt(const Item* item, const std::string& name, int def = 0) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p ? p->getInt(name, def) : def;
    }
    template <class Item>
    float getCustomFloat(const Item* item, const std::string& name, float def = 0.0f) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p ? p->getFloat(name, def) : def;
    }
    template <class Item>
    std::string getCustomString(const Item* item, const std::string& name,
                                const std::string& def = std::string()) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p ? p->getString(name, def) : def;
    }
    template <class Item>
    bool getCustomBool(const Item* item, const std::string& name, bool def = false) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p ? p->getBool(name, def) : def;
    }
    template <class Item>
    b2Vec2 getCustomVec2(const Item* item, const std::string& name,
                         const b2Vec2& def = b2Vec2(0.0f, 0.0f)) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p ? p->getVec2(name, def) : def;
    }
    template <class Item>
    b2dJsonColor4 getCustomColor(const Item* item, const std::string& name,
                                 const b2dJsonColor4& def = b2dJsonColor4()) const {
        const b2dJsonCustomProperties* p = getCustomProperties(item);
        return p ? p->getColor(name, def) : def;
    }

    template <class Item>
    void setCustomInt(Item* item, const std::string& name, int v) {
        editCustomProperties(item).setInt(name, v);
    }
    template <class Item>
    void setCustomFloat(Item* item, const std::string& name, float v) {
        editCustomProperties(item).setFloat(name, v);
    }
    template <class Item>
    void setCustomString(Item* item, const std::string& name, const std::string& v) {
        editCustomProperties(item).setString(name, v);
    }
    template <class Item>
    void setCustomBool(Item* item, const std::string& name, bool v) {
        editCustomProperties(item).setBool(name, v);
    }
    template <class Item>
    void setCustomVec2(Item* item, const std::string& name, const b2Vec2& v) {
        editCustomProperties(item).setVec2(name, v);
    }
    template <class Item>
    void setCustomColor(Item* item, const std::string& name, const b2dJsonColor4& v) {
        editCustomProperties(item).setColor(name, v);
    }

private:
    // Makes a plan's bodies (into `made`, one per planned body), joints and
    // images in the world and takes note of them.
    void createPlanned(const RubeScenePlan& plan, b2World* world, std::vector<b2Body*>& made,
                       const JointDefCallback& callback);
    b2Body* createBody(const RubeScenePlan::Body& body, b2World* world);
    // Starts a load's skipped lines with those of its plan.
    void openSkipped(const RubeScenePlan& plan);
    // Keeps the first few hundred skipped lines of this load and counts the rest.
    void trimSkipped();
    void closeSkipped();
    const b2dJsonCustomProperties* findProperties(const void* item) const;

    bool m_humanReadable;
    int m_velocityIterations = 8;
    int m_positionIterations = 3;
    float m_stepsPerSecond = 60.0f;

    std::vector<b2Body*> m_bodies;
    std::vector<b2Fixture*> m_fixtures;
    std::vector<b2Joint*> m_joints;
    std::vector<std::unique_ptr<b2dJsonImage>> m_images;
    std::map<const b2Body*, std::string> m_bodyNames;
    std::map<const b2Fixture*, std::string> m_fixtureNames;
    std::map<const b2Joint*, std::string> m_jointNames;
    std::map<const b2Joint*, b2dJsonJointRecord> m_jointRecords;
    // Keyed by the world, body, fixture or joint they hang on.
    std::map<const void*, b2dJsonCustomProperties> m_properties;
    std::vector<std::string> m_skipped;
    // For the load under way: where its lines begin, how many were cut.
    std::size_t m_skippedAtLoad = 0;
    long long m_skippedUnkept = 0;
    // Over every load of this object, kept or not.
    long long m_skippedTotal = 0;
};
