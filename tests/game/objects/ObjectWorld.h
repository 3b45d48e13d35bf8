#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "game/world/GameObject.h"
#include "rube/b2dJson.h"
#include "tests/support/TempDir.h"

namespace eng {
class Layer;
class NullAudioBackend;
class Scene;
}  // namespace eng

namespace objectstest {

// A headless race world in miniature: engine services with a temporary
// asset folder, a running scene with a layer holding the game objects, and
// a Box2D world whose contacts reach every object as the world layer sends
// them. step() is one game frame: physics, the after-step pass (finished
// objects removed), then the engine frame (actions).
class ObjectWorld : public b2ContactListener {
public:
    ObjectWorld();
    ~ObjectWorld() override;

    void writePng(const std::string& name, int w, int h) const;
    // The pictures the world objects need: damage images, sheets, coins...
    void writeObjectPictures() const;

    // Builds the scene into the world; one game object per image (null
    // where the factory made none), added to the layer.
    void load(const std::string& sceneText);
    void step(int frames = 1);
    // Physics only, no engine frame.
    void physicsStep();

    b2World& world() { return *_world; }
    b2dJson& json() { return _json; }
    eng::Layer* layer() const { return _layer; }
    // The object made from the image of that name, or null.
    GameObject* object(const std::string& imageName) const;
    bool isInLayer(const GameObject* object) const;

    eng::NullAudioBackend* audio() const { return _audio; }
    int logCount(const std::string& needle) const;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    std::vector<GameObject*> liveObjects() const;

    testsupport::TempDir _tmp{"objects-test"};
    std::filesystem::path _root;
    std::vector<std::string> _log;
    eng::NullAudioBackend* _audio = nullptr;
    std::unique_ptr<b2World> _world;
    b2dJson _json;
    eng::Scene* _scene = nullptr;
    eng::Layer* _layer = nullptr;
    // Held here too, so tests can look at objects the layer has removed.
    std::vector<eng::RefPtr<GameObject>> _objects;
    std::vector<std::string> _imageNames;
};

// A contact impulse whose first normal impulse is `normal`.
b2ContactImpulse impulseOf(float normal);

}  // namespace objectstest
