/*
 * Runs game objects in a real Box2D world and a headless director, with files, sound and log
 * redirected so that tests can inspect them. A test writes its pictures, loads a scene text, then
 * calls step, which alternates one physics step with one director frame. Contact callbacks from
 * the world are passed on to the objects in the layer, and finished objects are removed after the
 * physics step. The engine services are singletons, so the constructor resets them and the
 * destructor undoes its hooks; two of these worlds must not be alive at once.
 */
#include "tests/game/objects/ObjectWorld.h"

#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/world/BodyTag.h"
#include "game/world/GameObject.h"
#include "game/world/objects/GameObjectFactory.h"

namespace objectstest {

ObjectWorld::ObjectWorld() {
    _root = _tmp.path();
    eng::setLogSink([this](const std::string& line) { _log.push_back(line); });
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    eng::SettingsStore::getInstance()->resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    auto audio = std::make_unique<eng::NullAudioBackend>();
    // Taken before the move below, which hands ownership to the audio engine; the pointer is good
    // only while that backend stays installed.
    _audio = audio.get();
    eng::AudioEngine::getInstance()->setBackend(std::move(audio));
    director->setView(eng::HeadlessView::create(eng::Size{960.f, 540.f}));
    CommonSettings::resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({_root.string()});

    _world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
    _world->SetContactListener(this);
    _scene = eng::Scene::create();
    _layer = eng::Layer::create();
    _scene->addChild(_layer);
    director->runWithScene(_scene);
    director->mainLoop();  // the scene runs from here on
}

// The order matters. The listener goes first, because destroying touching bodies calls EndContact,
// which would walk the layer during teardown. The scene is dropped and the pool drained while the
// b2World still exists, and the body tags are detached before the world frees its bodies. The log
// sink captures this, so it must be cleared before the object is gone.
ObjectWorld::~ObjectWorld() {
    _world->SetContactListener(nullptr);
    eng::Director::getInstance()->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    BodyTag::detachAll(_world.get());
    _world.reset();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    eng::setLogSink(nullptr);
}

void ObjectWorld::writePng(const std::string& name, int w, int h) const {
    const std::filesystem::path p = _root / name;
    std::filesystem::create_directories(p.parent_path());
    // Four bytes per pixel, all 180, so the picture is an even, partly transparent grey.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 180);
    eng::PngWriter::write(p.string(), px, w, h);
}

void ObjectWorld::writeObjectPictures() const {
    for (const char* n : {"01", "02", "03", "04"}) {
        writePng(std::string("images/obj/Blocks/small/Ice Ball-") + n + ".png", 64, 64);
    }
    writePng("images/obj/Explosions/anim/block_destroy_frames.png", 256, 256);  // 4 x 4
    writePng("images/obj/Explosions/anim/explosion_frames.png", 512, 64);       // 8 in a row
    writePng("images/obj/Bonuses/anim/coin.png", 32, 32);
    writePng("images/obj/Bonuses/anim/coin_frames.png", 192, 32);  // 6 frames
    writePng("images/obj/Bonuses/anim/silver_coin.png", 32, 32);
    writePng("images/obj/Clouds/cloud1.png", 128, 64);
    writePng("images/obj/Crates/crate.png", 64, 64);
    writePng("images/obj/finish_line.png", 64, 256);
    writePng("images/obj/Decor/tree.png", 64, 128);
}

void ObjectWorld::load(const std::string& sceneText) {
    std::string error;
    _json.readFromString(sceneText, error, _world.get());
    std::vector<b2dJsonImage*> images;
    _json.getAllImages(images);
    for (b2dJsonImage* image : images) {
        GameObject* object = GameObjectFactory::createGameObjectForImage(image);
        if (object) _layer->addChild(object, int(image->renderOrder));
        // Stored even when the factory returns null, so that _objects and _imageNames keep
        // matching indices.
        _objects.emplace_back(object);
        _imageNames.push_back(image->name);
    }
}

// Returns the first match when names repeat, and null both for an unknown name and for an image
// that got no object.
GameObject* ObjectWorld::object(const std::string& imageName) const {
    for (size_t i = 0; i < _objects.size(); ++i) {
        if (_imageNames[i] == imageName) return _objects[i].get();
    }
    return nullptr;
}

bool ObjectWorld::isInLayer(const GameObject* object) const {
    for (eng::Node* child : _layer->getChildren()) {
        if (child == object) return true;
    }
    return false;
}

// Builds a separate list, so a callback that changes the layer's children does not disturb the
// loop over it. Finished objects are left out and get no more contacts.
std::vector<GameObject*> ObjectWorld::liveObjects() const {
    std::vector<GameObject*> out;
    for (eng::Node* child : _layer->getChildren()) {
        auto* object = dynamic_cast<GameObject*>(child);
        if (object && object->getState() != GameObjectState::Finished) out.push_back(object);
    }
    return out;
}

void ObjectWorld::BeginContact(b2Contact* contact) {
    for (GameObject* o : liveObjects()) o->BeginContact(contact);
}
void ObjectWorld::EndContact(b2Contact* contact) {
    for (GameObject* o : liveObjects()) o->EndContact(contact);
}
void ObjectWorld::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    for (GameObject* o : liveObjects()) o->PostSolve(contact, impulse);
}

void ObjectWorld::physicsStep() {
    _world->Step(1.0f / 60.0f, 8, 3);
    // Removal waits until Step has returned, since Box2D forbids destroying bodies during its
    // callbacks. The children are copied first because removeChild alters the list being walked.
    std::vector<GameObject*> children;
    for (eng::Node* child : _layer->getChildren()) {
        if (auto* object = dynamic_cast<GameObject*>(child)) children.push_back(object);
    }
    for (GameObject* object : children) {
        if (object->getState() == GameObjectState::Finished) {
            // Done before removeChild, which may release the layer's hold on the object.
            object->b2DestroyBody();
            _layer->removeChild(object, true);
        } else {
            object->OnAfterStep();
        }
    }
}

void ObjectWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        physicsStep();
        eng::Director::getInstance()->mainLoop();
    }
}

// Counts matching lines, not occurrences: a line holding the needle twice adds 1.
int ObjectWorld::logCount(const std::string& needle) const {
    int n = 0;
    for (const auto& line : _log) n += line.find(needle) != std::string::npos;
    return n;
}

// A one-point impulse; the braces zero the second point and the tangent impulses.
b2ContactImpulse impulseOf(float normal) {
    b2ContactImpulse impulse{};
    impulse.count = 1;
    impulse.normalImpulses[0] = normal;
    return impulse;
}

}  // namespace objectstest
