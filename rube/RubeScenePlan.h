#pragma once
#include "rube/RubeLimits.h"
#include "rube/b2dJsonCustomProperties.h"
#include "rube/b2dJsonImage.h"
#include "rube/b2dJsonJointRecord.h"

#include <box2d/box2d.h>
#include <json/json.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A scene file read and checked, ready to be built in a world: every body,
// fixture (with its shape made), joint and image definition, names, custom
// properties and the lines of what was left out, with no world needed.
// Reading it walks the JSON tree, which is most of the cost of a load; making
// it in a world (create) then only calls Box2D, in the file's order, so a
// level can read its scenes at the start and build a section's bodies in the
// frame they are needed without walking any JSON there.
//
// One plan can be made in several worlds; each gets the same bodies, in the
// same order, with the same numbers.
class RubeScenePlan {
public:
    enum class ShapeKind { Circle, Polygon, Edge, Chain };
    struct Fixture {
        std::string name;
        // Without shape and density: both go in when the fixture is made.
        b2FixtureDef def;
        float density = 0.0f;
        ShapeKind kind = ShapeKind::Circle;
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        // Shared: a chain owns its vertices and plans are copied.
        std::shared_ptr<const b2ChainShape> chain;
        b2dJsonCustomProperties properties;
        const b2Shape& shape() const;
    };
    struct Body {
        std::string name;
        b2BodyDef def;
        // A dynamic body given its own mass takes it after its fixtures;
        // every other body has its mass from them.
        bool massOverride = false;
        b2MassData massData{};
        // In file order.
        std::vector<Fixture> fixtures;
        b2dJsonCustomProperties properties;
        // Where Box2D puts the body when it is made.
        b2Transform transform() const;
        // What ResetMassData sums from the fixtures: mass, centre (local),
        // inertia about the origin.
        b2MassData fixtureMass() const;
        // Mass and rotational inertia about the origin as Box2D will hold
        // them once the body is made (what joint springs are derived from).
        float mass() const;
        float inertia() const;
    };
    using JointDef = std::variant<b2RevoluteJointDef, b2PrismaticJointDef, b2DistanceJointDef,
                                  b2WheelJointDef, b2MotorJointDef, b2WeldJointDef, b2FrictionJointDef,
                                  b2MouseJointDef, b2PulleyJointDef, b2GearJointDef>;
    enum class Spring { None, Linear, Angular };
    struct Joint {
        // The joint's place in the file and its label in skipped lines.
        int fileIndex = -1;
        std::string label;
        std::string name;
        b2dJsonCustomProperties properties;
        b2dJsonJointRecord record;
        // Places in bodies(); a gear's two joints are places in joints().
        int bodyA = -1;
        int bodyB = -1;
        int joint1 = -1;
        int joint2 = -1;
        // Bodies (and a gear's joints) are filled in when it is made; a
        // spring's stiffness and damping are derived then from the bodies.
        JointDef def;
        Spring spring = Spring::None;
        b2JointType type() const;
    };
    struct Image {
        // Its body is null; `body` is a place in bodies(), -1 for none.
        b2dJsonImage image;
        int body = -1;
    };
    struct WorldSettings {
        b2Vec2 gravity{0.0f, -10.0f};
        bool allowSleep = true;
        bool autoClearForces = true;
        bool warmStarting = true;
        bool continuousPhysics = true;
        bool subStepping = false;
        int velocityIterations = 8;
        int positionIterations = 3;
        float stepsPerSecond = 60.0f;
        // A bad setting, replaced by its default ("" when none).
        std::string problem;
    };
    using JointDefCallback = std::function<void(int jointIndex, b2JointDef& def)>;

    // Reads a parsed scene. False, with the reason in error(), when the root
    // is not an object; items that cannot be built are left out and listed
    // in skipped().
    bool read(const Json::Value& root);
    // A plan of one body alone (as b2dJson::b2j(body) writes it), with the
    // limits of a scene of its own.
    void readBody(const Json::Value& bodyValue);

    const std::string& error() const { return m_error; }
    const WorldSettings& worldSettings() const { return m_world; }
    const b2dJsonCustomProperties& worldProperties() const { return m_worldProperties; }
    // Bodies in file order; joints in the order they are made (gears last);
    // images in file order.
    const std::vector<Body>& bodies() const { return m_bodies; }
    const std::vector<Joint>& joints() const { return m_joints; }
    const std::vector<Image>& images() const { return m_images; }
    // One line per item left out, in the order met, the first few hundred
    // kept; unkeptSkipped() counts the rest.
    const std::vector<std::string>& skipped() const { return m_skipped; }
    long long unkeptSkipped() const { return m_unkept; }

    // --- making it in a world ---

    // The body with its fixtures (appended to `fixtures`, in file order),
    // then its mass.
    static b2Body* createBody(const Body& body, b2World& world, std::vector<b2Fixture*>& fixtures);
    // `bodies` and `joints` are what was made of bodies() and joints() so far
    // (null where nothing was). Null, with why in `why`, when the callback
    // left it unfit or a gear's joint was not made.
    b2Joint* createJoint(std::size_t index, b2World& world, const std::vector<b2Body*>& bodies,
                         const std::vector<b2Joint*>& joints, const JointDefCallback& callback,
                         std::string& why) const;

    // Frees about `elements` of its bodies, joints and images, from the
    // back; false once none is left. A plan that is no longer needed goes
    // a little at a time.
    bool releaseSome(std::size_t& elements);

private:
    void readWorldSettings(const Json::Value& root);
    void readBodies(const Json::Value& list);
    // Reads body `index` (-1 alone) into the plan, or notes it as skipped.
    void addBody(int index, const Json::Value& bodyValue, RubeSceneBudget& budget);
    void readJoints(const Json::Value& list);
    void readImages(const Json::Value& list);
    const Json::Value& listMember(const Json::Value& root, const char* key);
    void trimSkipped();

    std::string m_error;
    WorldSettings m_world;
    b2dJsonCustomProperties m_worldProperties;
    std::vector<Body> m_bodies;
    std::vector<Joint> m_joints;
    std::vector<Image> m_images;
    // For every body of the file read (within the limit): its place in
    // m_bodies, -1 where it was left out.
    std::vector<int> m_bodyPlaces;
    std::vector<std::string> m_skipped;
    long long m_unkept = 0;
};
