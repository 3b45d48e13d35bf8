#include "LayerTestSupport.h"

#include <sstream>

#include "game/world/EnterTerrainSectionData.h"
#include "rube/b2dJsonImage.h"

std::string sectionScene(float length, bool withSensor, const std::vector<std::string>& extraBodies,
                         const std::vector<std::string>& images) {
    std::ostringstream s;
    s << R"({"gravity": {"x": 0, "y": -9.8}, "body": [)";
    // A comma can follow every extra body because the terrain body always comes next. With two
    // extra bodies the terrain has index 2.
    for (const std::string& b : extraBodies) s << b << ",";
    // The chain has five points a quarter of the length apart: for 20 they are x = 0, 5, 10, 15
    // and 20.
    s << R"({"name": "terrain", "type": 0, "position": 0, "fixture": [{"friction": 0.9,
          "chain": {"vertices": {"x": [0, )"
      << length * 0.25f << ", " << length * 0.5f << ", " << length * 0.75f << ", " << length
      << R"(], "y": [0, 0, 0, 0, 0]}}}]})";
    if (withSensor) {
        s << R"(, {"name": "enterSectionSensor", "type": 0, "position": {"x": 1, "y": 0.5},
               "fixture": [{"sensor": true, "polygon": {"vertices":
               {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]})";
    }
    s << R"(], "image": [)";
    // Here the comma goes before each item but the first, so an empty list gives a valid empty
    // array.
    for (std::size_t i = 0; i < images.size(); ++i) s << (i ? "," : "") << images[i];
    s << "]}";
    return s.str();
}

std::string boxBody(const std::string& name, float x, float y) {
    std::ostringstream s;
    // The name goes in as it is, so it must not contain a quote or a backslash.
    s << R"({"name": ")" << name << R"(", "type": 0, "position": {"x": )" << x << R"(, "y": )" << y
      << R"(}, "fixture": [{"polygon": {"vertices":
         {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]})";
    return s.str();
}

std::string imageOn(const std::string& name, const std::string& file, int body, float cx,
                    float cy) {
    std::ostringstream s;
    // Scale 1 makes the picture 1 m tall in the world, whatever its size in pixels.
    s << R"({"name": ")" << name << R"(", "file": ")" << file << R"(", "body": )" << body
      << R"(, "center": {"x": )" << cx << R"(, "y": )" << cy << R"(}, "scale": 1})";
    return s.str();
}

StubHero* StubHero::create(b2World* world, const b2Vec2& at, bool solid) {
    auto* hero = new StubHero();
    hero->init();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.gravityScale = solid ? 1.0f : 0.0f;
    hero->body = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    // A sensor still reports contacts but is never pushed, so a test can move the hero through
    // things and see what it sets off.
    fixture.isSensor = !solid;
    hero->body->CreateFixture(&fixture);
    hero->startPosition = at;
    hero->autorelease();
    return hero;
}

void StubHero::place(float x, float y) {
    body->SetTransform(b2Vec2(x, y), 0.0f);
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    // Setting a zero velocity does not wake a body, and Box2D does not update contacts between
    // sleeping ones, so the move could go unnoticed.
    body->SetAwake(true);
}

RecordingObject* RecordingObject::create(b2Body* b) {
    auto* object = new RecordingObject();
    object->init();
    object->setBody(b);
    object->autorelease();
    return object;
}

void RecordingObject::BeginContact(b2Contact* contact) {
    ++beginCalls;
    // Stays 0 as long as the layer passes on only contacts of this object's own body.
    if (!contactInvolves(contact, body)) ++foreignCalls;
    // The base decides whether this is the first contact and calls BeginContactOnce; without this
    // call `onceCalls` would stay 0.
    GameObject::BeginContact(contact);
}

void RecordingObject::EndContact(b2Contact* contact) {
    ++endCalls;
    if (!contactInvolves(contact, body)) ++foreignCalls;
}

void RecordingObject::PreSolve(b2Contact* contact, const b2Manifold*) {
    ++preSolveCalls;
    if (!contactInvolves(contact, body)) ++foreignCalls;
}

void RecordingObject::BeginContactOnce(b2Contact*) {
    ++onceCalls;
    // This runs inside a world step, so the object can only be marked here and its body must wait.
    if (finishOnFirstContact) onRemove();
}

TestLayer* TestLayer::create(const std::string& texture, std::vector<std::string> files,
                             float startScale) {
    auto* layer = new TestLayer();
    // Set before init, so that initialWorldScale already has the value if init asks for it.
    layer->startScale = startScale;
    if (!layer->init(texture, files)) {
        // Not yet in the autorelease pool, so a plain delete is right here.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TestLayer* TestLayer::create(std::vector<TerrainSectionDef*> sections, float startScale) {
    auto* layer = new TestLayer();
    layer->startScale = startScale;
    if (!layer->init(sections, "stub")) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

float TestLayer::initialWorldScale() {
    return startScale > 0.0f ? startScale : TerrainBaseLayer::initialWorldScale();
}

void TestLayer::BeginContact(b2Contact* contact) {
    ++beginContacts;
    TerrainBaseLayer::BeginContact(contact);
}

void TestLayer::onTerrainSectionChanged(EnterTerrainSectionData*, TerrainSectionDef*) {
    ++sectionChanges;
}

void TestLayer::afterProcessGameObject(GameObject*, b2dJsonImage* image) {
    // Names are kept in the order the objects were made, repeats included.
    madeImages.push_back(image->name);
}

b2Body* TestLayer::addBox(float x, float y) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    // Box2D makes no bodies while the world is locked, so call this between steps and not from a
    // contact callback.
    b2Body* b = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b->CreateFixture(&box, 1.0f);
    return b;
}
