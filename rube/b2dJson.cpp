/*
 * Turns scene text into Box2D worlds and turns worlds back into scene text, while remembering what
 * Box2D has no place for: names, custom properties, images, joint records and solver settings.
 * Reading narrows step by step, from text to a JSON tree to a RubeScenePlan, and Box2D objects are
 * made only once the plan carries no error. Bodies come first, then joints, then images, because
 * the later ones refer to the earlier ones by index. Items that cannot be built are noted in a
 * shared list of skipped lines, which a load opens, trims and closes in that order. Writing walks
 * the world's own lists and takes the remembered extras from the same maps that the lookups and
 * setters use.
 */
#include "rube/b2dJson.h"

#include "rube/RubeLimits.h"
#include "rube/RubeMemberReader.h"
#include "rube/RubeNumbers.h"
#include "rube/RubeWriter.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <sstream>
#include <utility>

namespace {

// Scene files nest a few levels; jsoncpp recurses per level, so a hostile
// file must not get anywhere near the native stack.
constexpr int kStackLimit = 64;

// jsoncpp's messages span lines ("* Line 3, Column 1\n  Missing ..."); the
// caller logs one line.
std::string oneLine(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t b = line.find_first_not_of(" *\t\r");
        if (b == std::string::npos) continue;
        // Cannot fail once b was found: the character at b is not in this smaller set either, so e
        // is at least b.
        size_t e = line.find_last_not_of(" \t\r");
        if (!out.empty()) out += ": ";
        out += line.substr(b, e - b + 1);
    }
    return out;
}

// Reports failure by return value alone, never by exception. On failure root may hold part of a
// tree, which is why parseScene resets it and readFromString drops it.
bool parse(const std::string& text, Json::Value& root, std::string& error) {
    // Built once (its defaults are a tree of their own); only read after that.
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder b;
        b["stackLimit"] = kStackLimit;
        b["collectComments"] = false;
        return b;
    }();
    // jsoncpp throws when the nesting passes stackLimit instead of returning false, so both ways
    // of failing have to end in the same kind of message.
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errs;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errs)) {
            error = "scene text does not parse: " + oneLine(errs);
            return false;
        }
    } catch (const std::exception& e) {
        error = std::string("scene text does not parse: ") + e.what();
        return false;
    }
    return true;
}

// Adds to the end of out without clearing it. The result is the number of items added, so with 2
// already in out and 3 here it returns 3 while out holds 5.
template <class T>
int appendAll(const std::vector<T*>& from, std::vector<T*>& out) {
    out.insert(out.end(), from.begin(), from.end());
    return static_cast<int>(from.size());
}

// Searches in list order, so among items sharing a name the one listed first wins; walking the map
// instead would order them by address. An item with no entry in names matches nothing, not even an
// empty name.
template <class T>
T* firstNamed(const std::vector<T*>& items, const std::map<const T*, std::string>& names,
              const std::string& name) {
    for (T* item : items) {
        auto it = names.find(item);
        if (it != names.end() && it->second == name) return item;
    }
    return nullptr;
}

// Same matching and order as firstNamed, but collects all the matches. Like appendAll it leaves
// earlier contents of out alone and returns just the number added.
template <class T>
int allNamed(const std::vector<T*>& items, const std::map<const T*, std::string>& names,
             const std::string& name, std::vector<T*>& out) {
    int n = 0;
    for (T* item : items) {
        auto it = names.find(item);
        if (it != names.end() && it->second == name) {
            out.push_back(item);
            ++n;
        }
    }
    return n;
}

// Looks up with find, since the maps are const here and asking for a name must not create an
// entry. An unnamed item and an unknown pointer both give an empty string.
template <class T>
std::string nameOf(const std::map<const T*, std::string>& names, const T* item) {
    auto it = names.find(item);
    return it == names.end() ? std::string() : it->second;
}

}  // namespace

b2dJson::b2dJson(bool useHumanReadableFloats) : m_humanReadable(useHumanReadableFloats) {}

// Frees the images, which are held by unique_ptr. Bodies, fixtures and joints are plain pointers
// into worlds this object does not own, so they are left alone.
b2dJson::~b2dJson() = default;

// --- reading ---

b2World* b2dJson::readFromString(const std::string& text, std::string& errorMsg,
                                 b2World* existingWorld, const JointDefCallback& jointDefCallback) {
    errorMsg.clear();
    // Checked before parsing, so an oversized text never gets as far as building a tree. The shift
    // by 20 turns bytes into whole MiB for the message: 8388608 would print as 8.
    if (text.size() > RubeLimits::kMaxSceneBytes) {
        errorMsg = "scene text is larger than " + std::to_string(RubeLimits::kMaxSceneBytes >> 20) +
                   " MiB; refused";
        return nullptr;
    }
    Json::Value root;
    if (!parse(text, root, errorMsg)) return nullptr;
    return readFromValue(root, errorMsg, existingWorld, jointDefCallback);
}

bool b2dJson::parseScene(const std::string& text, Json::Value& root, std::string& errorMsg) {
    errorMsg.clear();
    if (parse(text, root, errorMsg)) return true;
    root = Json::Value();
    return false;
}

b2World* b2dJson::readFromValue(const Json::Value& root, std::string& errorMsg,
                                b2World* existingWorld, const JointDefCallback& jointDefCallback) {
    // The whole tree is read into the plan before any Box2D object exists, so an error found late
    // in the scene cannot leave a half-filled world behind.
    RubeScenePlan plan;
    plan.read(root);
    return readFromPlan(plan, errorMsg, existingWorld, jointDefCallback);
}

// Both refusals come before any member but the caller's message is touched, so a refused plan
// leaves names, lists and settings as they were. With an existing world the new items are added to
// it and that same pointer comes back; otherwise the caller receives a new world and must delete
// it.
b2World* b2dJson::readFromPlan(const RubeScenePlan& plan, std::string& errorMsg,
                               b2World* existingWorld, const JointDefCallback& jointDefCallback) {
    errorMsg.clear();
    if (!plan.error().empty()) {
        errorMsg = plan.error();
        return nullptr;
    }
    // Box2D does not allow bodies or joints to be created while a step is running, for instance
    // from inside a contact callback.
    if (existingWorld && existingWorld->IsLocked()) {
        errorMsg = "world is in the middle of a step";
        return nullptr;
    }
    // Marks where this load's lines begin. Lines before the mark belong to earlier loads, and
    // trimSkipped never cuts into them.
    m_skippedAtLoad = m_skipped.size();
    m_skippedUnkept = 0;
    // Holds a new world until the return, so an exception during building deletes it. It stays
    // empty for an existing world, which must not be deleted here.
    std::unique_ptr<b2World> created;
    b2World* world = existingWorld;
    if (!world) {
        // World settings apply to a new world alone. Loading into an existing one keeps its
        // gravity and flags, and also the iteration counts and step rate already stored here.
        const RubeScenePlan::WorldSettings& w = plan.worldSettings();
        if (!w.problem.empty()) m_skipped.push_back(w.problem);
        // A b2World does not store these three, as they are arguments or choices of whoever steps
        // it, so they are kept here for b2j to write out again.
        m_velocityIterations = w.velocityIterations;
        m_positionIterations = w.positionIterations;
        m_stepsPerSecond = w.stepsPerSecond;
        created = std::make_unique<b2World>(w.gravity);
        world = created.get();
        world->SetAllowSleeping(w.allowSleep);
        world->SetAutoClearForces(w.autoClearForces);
        world->SetWarmStarting(w.warmStarting);
        world->SetContinuousPhysics(w.continuousPhysics);
        world->SetSubStepping(w.subStepping);
    }
    openSkipped(plan);
    std::vector<b2Body*> made;
    createPlanned(plan, world, made, jointDefCallback);
    // An existing world may already have properties from an earlier load or an edit, so the
    // scene's are merged in rather than assigned over them. This makes an entry even when the
    // scene has none, and b2j therefore tests for empty as well as null.
    m_properties[world].addMissing(plan.worldProperties());
    closeSkipped();
    return created ? created.release() : world;
}

// Takes over the lines the plan gathered while reading, plus its count of lines it did not keep.
// Needs the mark and the zeroed count set by readFromPlan, and must run before creation so that
// reading problems are listed ahead of joint failures.
void b2dJson::openSkipped(const RubeScenePlan& plan) {
    m_skipped.insert(m_skipped.end(), plan.skipped().begin(), plan.skipped().end());
    m_skippedUnkept += plan.unkeptSkipped();
    trimSkipped();
}

// Fills made with one body per planned body in plan order, because joints and images name their
// bodies by position in that list.
void b2dJson::createPlanned(const RubeScenePlan& plan, b2World* world, std::vector<b2Body*>& made,
                            const JointDefCallback& callback) {
    made.reserve(plan.bodies().size());
    for (const RubeScenePlan::Body& body : plan.bodies()) made.push_back(createBody(body, world));

    // Sized to the full plan with null in each slot, so positions still match when a joint fails.
    // If joint 1 of 3 cannot be made, joint 2 still lands in slot 2, and a joint that refers to
    // others finds null at slot 1.
    std::vector<b2Joint*> joints(plan.joints().size(), nullptr);
    for (std::size_t i = 0; i < plan.joints().size(); ++i) {
        const RubeScenePlan::Joint& planned = plan.joints()[i];
        std::string why;
        b2Joint* joint = plan.createJoint(i, *world, made, joints, callback, why);
        if (!joint) {
            m_skipped.push_back(planned.label + ": " + why);
            // Trimmed after each failure, so a scene with very many bad joints does not grow the
            // list far beyond its cap.
            trimSkipped();
            continue;
        }
        joints[i] = joint;
        m_joints.push_back(joint);
        if (!planned.name.empty()) m_jointNames[joint] = planned.name;
        if (!planned.properties.empty()) m_properties[joint] = planned.properties;
        m_jointRecords[joint] = planned.record;
    }

    m_images.reserve(m_images.size() + plan.images().size());
    for (const RubeScenePlan::Image& planned : plan.images()) {
        // Each image sits in its own allocation, so pointers handed out by the getters and
        // addImage survive growth of the vector.
        auto image = std::make_unique<b2dJsonImage>(planned.image);
        // A negative index means the image is attached to no body, and its body pointer stays as
        // the plan's copy had it.
        if (planned.body >= 0) image->body = made[static_cast<std::size_t>(planned.body)];
        m_images.push_back(std::move(image));
    }
}

b2Body* b2dJson::createBody(const RubeScenePlan::Body& planned, b2World* world) {
    // The new fixtures are appended to m_fixtures, so planned fixture k ends up at firstFixture +
    // k. With 5 fixtures listed before, the body's third one is at index 7. This relies on one
    // fixture being made per planned fixture, in order.
    const std::size_t firstFixture = m_fixtures.size();
    b2Body* body = RubeScenePlan::createBody(planned, *world, m_fixtures);
    m_bodies.push_back(body);
    if (!planned.name.empty()) m_bodyNames[body] = planned.name;
    if (!planned.properties.empty()) m_properties[body] = planned.properties;
    for (std::size_t k = 0; k < planned.fixtures.size(); ++k) {
        const RubeScenePlan::Fixture& f = planned.fixtures[k];
        b2Fixture* fixture = m_fixtures[firstFixture + k];
        if (!f.name.empty()) m_fixtureNames[fixture] = f.name;
        if (!f.properties.empty()) m_properties[fixture] = f.properties;
    }
    return body;
}

// Cuts the list to the lines of earlier loads plus the cap for this one, and adds what was cut to
// the unkept count. With 4 earlier lines and a cap of 100, a list of 107 shrinks to 104 and the
// count rises by 3. Safe to repeat, as a list within the limit is left alone.
void b2dJson::trimSkipped() {
    const std::size_t keep = m_skippedAtLoad + RubeLimits::kMaxSkippedKept;
    if (m_skipped.size() <= keep) return;
    m_skippedUnkept += static_cast<long long>(m_skipped.size() - keep);
    m_skipped.resize(keep);
}

// Settles the books for one load. With 3 lines kept and 2 not, the total grows by 5 and a closing
// line says "and 2 more items". That line is pushed after the counting and the mark is moved past
// it, so it is not itself counted as a skipped item.
void b2dJson::closeSkipped() {
    trimSkipped();
    m_skippedTotal += static_cast<long long>(m_skipped.size() - m_skippedAtLoad) + m_skippedUnkept;
    if (m_skippedUnkept > 0)
        m_skipped.push_back("and " + std::to_string(m_skippedUnkept) + " more items");
    m_skippedUnkept = 0;
    m_skippedAtLoad = m_skipped.size();
}

// Gives the first lines in the order they were noted, then one line for the rest: if 8 may be
// shown and 11 were counted, the ninth line reads "and 3 more items". The subtraction below cannot
// wrap, since trimming never makes the list shorter than the mark.
std::vector<std::string> b2dJson::getSkippedSummary() const {
    const std::size_t shown = RubeLimits::kMaxSkippedShown;
    std::vector<std::string> lines(m_skipped.begin(),
                                   m_skipped.begin() + static_cast<std::ptrdiff_t>(std::min(shown, m_skipped.size())));
    // Lines added since the last load closed (a body built alone) count too.
    const long long total = m_skippedTotal + static_cast<long long>(m_skipped.size() - m_skippedAtLoad);
    const long long rest = total - static_cast<long long>(lines.size());
    if (rest > 0) lines.push_back("and " + std::to_string(rest) + " more items");
    return lines;
}

// Builds a single body outside a full load, so the world settings, joints and images have no part
// in it. Returns null when there is no usable world or the plan yields no body; the body is
// registered by createBody just as in a load.
b2Body* b2dJson::j2b2Body(b2World* world, const Json::Value& bodyValue) {
    if (!world || world->IsLocked()) {
        m_skipped.push_back("body: no world to build it in, or the world is stepping");
        return nullptr;
    }
    RubeScenePlan plan;
    plan.readBody(bodyValue);
    // Its lines join those since the last load closed, as a body built alone did.
    m_skipped.insert(m_skipped.end(), plan.skipped().begin(), plan.skipped().end());
    // Just the unkept ones go into the total here. The lines themselves lie past the mark, where
    // getSkippedSummary counts them, so adding them as well would count them twice.
    m_skippedTotal += plan.unkeptSkipped();
    if (plan.bodies().empty()) return nullptr;
    return createBody(plan.bodies().front(), world);
}

// A negative index reads the member itself, and zero or more reads that element of it. A value
// that does not read cleanly, or is infinite or NaN, gives defaultValue.
float b2dJson::jsonToFloat(const char* name, const Json::Value& value, int index,
                           float defaultValue) {
    const Json::Value& v = RubeNumbers::member(value, name);
    float out = defaultValue;
    const Json::Value& item = index < 0 ? v : RubeNumbers::element(v, index);
    if (RubeNumbers::readFloat(item, out) != RubeRead::Ok || !std::isfinite(out))
        return defaultValue;
    return out;
}

// Follows jsonToFloat's index rule. A vector with one bad component is replaced whole, so the
// result never mixes read and default coordinates.
b2Vec2 b2dJson::jsonToVec(const char* name, const Json::Value& value, int index,
                          const b2Vec2& defaultValue) {
    const Json::Value& v = RubeNumbers::member(value, name);
    b2Vec2 out = defaultValue;
    RubeRead res = index < 0 ? RubeNumbers::readVec(v, out) : RubeNumbers::readVecAt(v, index, out);
    if (res != RubeRead::Ok || !RubeNumbers::isFinite(out)) return defaultValue;
    return out;
}

// --- writing ---

Json::Value b2dJson::b2j(const b2World* world) const {
    Json::Value out(Json::objectValue);
    // A null world gives an empty object, while the body and fixture overloads below give a null
    // value.
    if (!world) return out;
    RubeWriter writer(*this, m_humanReadable);
    out["gravity"] = RubeNumbers::vecToJson(world->GetGravity(), m_humanReadable);
    out["allowSleep"] = world->GetAllowSleeping();
    out["autoClearForces"] = world->GetAutoClearForces();
    out["warmStarting"] = world->GetWarmStarting();
    out["continuousPhysics"] = world->GetContinuousPhysics();
    out["subStepping"] = world->GetSubStepping();
    out["velocityIterations"] = m_velocityIterations;
    out["positionIterations"] = m_positionIterations;
    out["stepsPerSecond"] = RubeNumbers::floatToJson(m_stepsPerSecond, m_humanReadable);

    // Box2D lists bodies and joints newest first; files list them oldest first.
    std::vector<const b2Body*> bodies;
    // Inserting at the front reverses the list: bodies created as A, B, C are listed C, B, A and
    // come out as A, B, C. Each insert shifts the ones before it, so the cost grows with the
    // square of the count.
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) bodies.insert(bodies.begin(), b);
    std::vector<const b2Joint*> joints;
    for (const b2Joint* j = world->GetJointList(); j; j = j->GetNext()) joints.insert(joints.begin(), j);

    RubeWriter::BodyIndex bodyIndex;
    Json::Value bodyList(Json::arrayValue);
    for (const b2Body* b : bodies) {
        // Taken before the append, so it equals the position the body is about to get: 0 for the
        // first, 1 for the second.
        bodyIndex[b] = static_cast<int>(bodyList.size());
        bodyList.append(writer.body(b));
    }
    RubeWriter::JointIndex jointIndex;
    // All joints are numbered before any is written, because a gear names two other joints by
    // index and must find them wherever they stand in the list.
    for (const b2Joint* j : joints) jointIndex[j] = static_cast<int>(jointIndex.size());
    Json::Value jointList(Json::arrayValue);
    for (const b2Joint* j : joints) {
        // Every joint of the world has its bodies (and a gear its joints) in
        // the lists, so the indices above match the written array.
        Json::Value value = writer.joint(j, bodyIndex, jointIndex);
        if (!value.isNull()) jointList.append(std::move(value));
    }
    Json::Value imageList(Json::arrayValue);
    for (const auto& image : m_images) imageList.append(writer.image(*image, bodyIndex));

    out["body"] = std::move(bodyList);
    // Joints, images and custom properties are left out when empty, whereas "body" is always
    // written, if need be as an empty array.
    if (!jointList.empty()) out["joint"] = std::move(jointList);
    if (!imageList.empty()) out["image"] = std::move(imageList);
    const b2dJsonCustomProperties* props = getCustomProperties(world);
    if (props && !props->empty()) out["customProperties"] = props->toJson(m_humanReadable);
    return out;
}

Json::Value b2dJson::b2j(const b2Body* body) const {
    return body ? RubeWriter(*this, m_humanReadable).body(body) : Json::Value();
}

Json::Value b2dJson::b2j(const b2Fixture* fixture) const {
    return fixture ? RubeWriter(*this, m_humanReadable).fixture(fixture) : Json::Value();
}

std::string b2dJson::writeToString(const b2World* world) const {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    // Nine significant digits bring every float back exactly.
    builder["precision"] = 9;
    return Json::writeString(builder, b2j(world));
}

// --- items ---

int b2dJson::getAllBodies(std::vector<b2Body*>& out) const { return appendAll(m_bodies, out); }
int b2dJson::getAllFixtures(std::vector<b2Fixture*>& out) const {
    return appendAll(m_fixtures, out);
}
int b2dJson::getAllJoints(std::vector<b2Joint*>& out) const { return appendAll(m_joints, out); }
int b2dJson::getAllImages(std::vector<b2dJsonImage*>& out) const {
    for (const auto& image : m_images) out.push_back(image.get());
    return static_cast<int>(m_images.size());
}

b2Body* b2dJson::getBodyByName(const std::string& name) const {
    return firstNamed(m_bodies, m_bodyNames, name);
}
b2Fixture* b2dJson::getFixtureByName(const std::string& name) const {
    return firstNamed(m_fixtures, m_fixtureNames, name);
}
b2Joint* b2dJson::getJointByName(const std::string& name) const {
    return firstNamed(m_joints, m_jointNames, name);
}
// Compares the name stored in the image itself, so unlike the other lookups an empty name does
// find an unnamed image.
b2dJsonImage* b2dJson::getImageByName(const std::string& name) const {
    for (const auto& image : m_images)
        if (image->name == name) return image.get();
    return nullptr;
}

int b2dJson::getBodiesByName(const std::string& name, std::vector<b2Body*>& out) const {
    return allNamed(m_bodies, m_bodyNames, name, out);
}
int b2dJson::getFixturesByName(const std::string& name, std::vector<b2Fixture*>& out) const {
    return allNamed(m_fixtures, m_fixtureNames, name, out);
}
int b2dJson::getJointsByName(const std::string& name, std::vector<b2Joint*>& out) const {
    return allNamed(m_joints, m_jointNames, name, out);
}
int b2dJson::getImagesByName(const std::string& name, std::vector<b2dJsonImage*>& out) const {
    int n = 0;
    for (const auto& image : m_images) {
        if (image->name == name) {
            out.push_back(image.get());
            ++n;
        }
    }
    return n;
}

std::string b2dJson::getBodyName(const b2Body* body) const { return nameOf(m_bodyNames, body); }
std::string b2dJson::getFixtureName(const b2Fixture* fixture) const {
    return nameOf(m_fixtureNames, fixture);
}
std::string b2dJson::getJointName(const b2Joint* joint) const {
    return nameOf(m_jointNames, joint);
}

// Also registers a body made outside this class, since the name lookups and getAllBodies go
// through m_bodies and would not see one present in the map alone. A body with a name is already
// listed, so the map is asked first to spare the linear search.
void b2dJson::setBodyName(b2Body* body, const std::string& name) {
    if (!body) return;
    if (m_bodyNames.find(body) == m_bodyNames.end() &&
        std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end())
        m_bodies.push_back(body);
    m_bodyNames[body] = name;
}

// Registers an unlisted fixture as setBodyName does for bodies, and keeps a listed one from
// appearing twice.
void b2dJson::setFixtureName(b2Fixture* fixture, const std::string& name) {
    if (!fixture) return;
    if (std::find(m_fixtures.begin(), m_fixtures.end(), fixture) == m_fixtures.end())
        m_fixtures.push_back(fixture);
    m_fixtureNames[fixture] = name;
}

void b2dJson::setJointName(b2Joint* joint, const std::string& name) {
    if (!joint) return;
    if (std::find(m_joints.begin(), m_joints.end(), joint) == m_joints.end())
        m_joints.push_back(joint);
    m_jointNames[joint] = name;
}

// Stores a copy, so later changes must go through the returned pointer. That pointer stays owned
// by this object.
b2dJsonImage* b2dJson::addImage(const b2dJsonImage& image) {
    m_images.push_back(std::make_unique<b2dJsonImage>(image));
    return m_images.back().get();
}

// --- joints ---

const b2dJsonJointRecord* b2dJson::getJointRecord(const b2Joint* joint) const {
    auto it = m_jointRecords.find(joint);
    return it == m_jointRecords.end() ? nullptr : &it->second;
}

std::string b2dJson::getJointTypeName(const b2Joint* joint) const {
    if (!joint) return std::string();
    const b2dJsonJointRecord* rec = getJointRecord(joint);
    // The recorded type goes first because it can say more than Box2D does: a joint recorded as
    // "rope" may be a distance joint in the world, and its type alone would give "distance".
    if (rec && !rec->type.empty()) return rec->type;
    switch (joint->GetType()) {
    case e_revoluteJoint: return "revolute";
    case e_prismaticJoint: return "prismatic";
    case e_distanceJoint: return "distance";
    case e_pulleyJoint: return "pulley";
    case e_mouseJoint: return "mouse";
    case e_gearJoint: return "gear";
    case e_wheelJoint: return "wheel";
    case e_weldJoint: return "weld";
    case e_frictionJoint: return "friction";
    case e_motorJoint: return "motor";
    default: return "unknown";
    }
}

// Converts frequency and damping ratio to the stiffness and damping Box2D works with, using the
// bodies' present masses. Two bodies of 2 kg act as 1 kg, so 1 Hz at ratio 0.5 gives a stiffness
// of about 39.5 and a damping of about 6.28. Changing a mass later does not update them; call this
// again. Returns false, with nothing changed, for bad numbers or a joint without a spring.
bool b2dJson::setJointSpring(b2Joint* joint, float frequencyHz, float dampingRatio) {
    if (!joint || !std::isfinite(frequencyHz) || !std::isfinite(dampingRatio) ||
        frequencyHz < 0.0f || dampingRatio < 0.0f)
        return false;
    float stiffness = 0.0f;
    float damping = 0.0f;
    const b2Body* a = joint->GetBodyA();
    const b2Body* b = joint->GetBodyB();
    switch (joint->GetType()) {
    case e_distanceJoint:
        // A rope is a distance joint to Box2D, so the type switch alone would let it through and
        // give it a spring.
        if (getJointTypeName(joint) == "rope") return false;
        b2LinearStiffness(stiffness, damping, frequencyHz, dampingRatio, a, b);
        static_cast<b2DistanceJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2DistanceJoint*>(joint)->SetDamping(damping);
        break;
    case e_wheelJoint:
        b2LinearStiffness(stiffness, damping, frequencyHz, dampingRatio, a, b);
        static_cast<b2WheelJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2WheelJoint*>(joint)->SetDamping(damping);
        break;
    case e_weldJoint:
        // A weld's spring resists turning, so it is worked out from rotational inertia instead of
        // mass.
        b2AngularStiffness(stiffness, damping, frequencyHz, dampingRatio, a, b);
        static_cast<b2WeldJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2WeldJoint*>(joint)->SetDamping(damping);
        break;
    case e_mouseJoint:
        b2LinearStiffness(stiffness, damping, frequencyHz, dampingRatio, a, b);
        static_cast<b2MouseJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2MouseJoint*>(joint)->SetDamping(damping);
        break;
    default:
        return false;
    }
    // Box2D keeps only the converted values, so the requested numbers are recorded beside the
    // joint. A joint without a record gets one here, and its empty type is filled from the Box2D
    // type.
    b2dJsonJointRecord& rec = m_jointRecords[joint];
    if (rec.type.empty()) rec.type = getJointTypeName(joint);
    rec.hasSpring = true;
    rec.frequency = frequencyHz;
    rec.dampingRatio = dampingRatio;
    return true;
}

// --- custom properties ---

const b2dJsonCustomProperties* b2dJson::findProperties(const void* item) const {
    auto it = m_properties.find(item);
    return it == m_properties.end() ? nullptr : &it->second;
}

const b2dJsonCustomProperties* b2dJson::getCustomProperties(const b2World* item) const {
    return findProperties(item);
}
const b2dJsonCustomProperties* b2dJson::getCustomProperties(const b2Body* item) const {
    return findProperties(item);
}
const b2dJsonCustomProperties* b2dJson::getCustomProperties(const b2Fixture* item) const {
    return findProperties(item);
}
const b2dJsonCustomProperties* b2dJson::getCustomProperties(const b2Joint* item) const {
    return findProperties(item);
}
const b2dJsonCustomProperties* b2dJson::getCustomProperties(const b2dJsonImage* item) const {
    return item ? &item->customProperties : nullptr;
}

// Creates an empty set on first use, so afterwards getCustomProperties returns a set with nothing
// in it instead of null. The same holds for the body, fixture and joint overloads.
b2dJsonCustomProperties& b2dJson::editCustomProperties(const b2World* item) {
    return m_properties[item];
}
b2dJsonCustomProperties& b2dJson::editCustomProperties(const b2Body* item) {
    return m_properties[item];
}
b2dJsonCustomProperties& b2dJson::editCustomProperties(const b2Fixture* item) {
    return m_properties[item];
}
b2dJsonCustomProperties& b2dJson::editCustomProperties(const b2Joint* item) {
    return m_properties[item];
}
// The image must not be null here, as a reference has to be returned; the reading overload answers
// null with null.
b2dJsonCustomProperties& b2dJson::editCustomProperties(b2dJsonImage* item) {
    return item->customProperties;
}
