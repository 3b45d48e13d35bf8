#pragma once
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "game/riders/BaseHero.h"
#include "game/world/GameObject.h"
#include "game/world/TerrainBaseLayer.h"

// Scene text of one terrain section: a flat "terrain" ground chain from x = 0
// to `length` at y = 0, an "enterSectionSensor" box at (1, 0.5) unless left
// out, and whatever extra bodies and images the test gives (extra bodies come
// first, so images name them by index from 0).
std::string sectionScene(float length, bool withSensor = true,
                         const std::vector<std::string>& extraBodies = {},
                         const std::vector<std::string>& images = {});
// A static box body (1 m side) at (x, y) for sectionScene.
std::string boxBody(const std::string& name, float x, float y);
// An image for sectionScene: on body `body` (-1 for none) at `center`.
std::string imageOn(const std::string& name, const std::string& file, int body, float cx,
                    float cy);

// A hero with one body that neither falls nor collides unless told to.
class StubHero : public BaseHero {
public:
    static StubHero* create(b2World* world, const b2Vec2& at, bool solid = false);
    // Puts the body there, at rest.
    void place(float x, float y);
};

// Counts what the layer hands to it.
class RecordingObject : public GameObject {
public:
    static RecordingObject* create(b2Body* body);
    void BeginContact(b2Contact* contact) override;
    void BeginContactOnce(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold*) override;
    void OnAfterStep() override { ++afterStepCalls; }
    unsigned contactInterest() const override { return interest; }

    // What it asks the layer for (read when it joins the layer).
    unsigned interest = kBeginContacts | kEndContacts | kPreSolveContacts;
    // Callbacks for contacts that did not involve its body.
    int foreignCalls = 0;
    int beginCalls = 0;
    int onceCalls = 0;
    int endCalls = 0;
    int preSolveCalls = 0;
    int afterStepCalls = 0;
    // Finish on the first contact, as a picked-up bonus would.
    bool finishOnFirstContact = false;
};

// The world layer with test hooks: a fixed start zoom and counters.
class TestLayer : public TerrainBaseLayer {
public:
    // Autoreleased; null when init fails. `startScale` 0 keeps the window's.
    static TestLayer* create(const std::string& texture, std::vector<std::string> files,
                             float startScale = 0.0f);
    static TestLayer* create(std::vector<TerrainSectionDef*> sections, float startScale = 0.0f);

    float initialWorldScale() override;
    void BeginContact(b2Contact* contact) override;
    void onTerrainSectionChanged(EnterTerrainSectionData* data,
                                 TerrainSectionDef* section) override;
    void afterProcessGameObject(GameObject* object, b2dJsonImage* image) override;

    // A body for a game object: dynamic 1 m box at (x, y).
    b2Body* addBox(float x, float y);

    float startScale = 0.0f;
    int beginContacts = 0;
    int sectionChanges = 0;
    std::vector<std::string> madeImages;
};
