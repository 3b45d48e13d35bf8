/*
 * Shows a physics world loaded from a RUBE scene file and lets the player drag its bodies and pan
 * or zoom the view. init hooks up input, places the layer and loads the world, which update then
 * steps. The layer's own position and scale are the camera, so touches pass through screenToWorld
 * before they reach Box2D. At most one mouse joint exists at a time, tied to the touch that made
 * it. Scenes parsed ahead by preloadScene are kept by full path and reused by later loads.
 */
#include "game/scene/BasicRUBELayer.h"

#include <cmath>
#include <map>

#include <json/json.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "game/scene/TouchDownQueryCallback.h"
#include "rube/RubeLimits.h"
#include "rube/b2dJson.h"

namespace {

float winHeight() { return eng::Director::getInstance()->getWinSize().height; }

}  // namespace

BasicRUBELayer::~BasicRUBELayer() {
    // Updates stop before the world is deleted, so none can step it afterwards.
    unscheduleUpdate();
    clearWorld();
}

bool BasicRUBELayer::init() {
    if (!eng::Layer::init()) return false;

    // The callbacks capture `this`, so they are registered against this node and must not outlive
    // it.
    auto* touches = eng::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesBegan(t, e);
    };
    touches->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesMoved(t, e);
    };
    touches->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesEnded(t, e);
    };
    touches->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesCancelled(t, e);
    };
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* tilt = eng::EventListenerAcceleration::create(
        [this](eng::Acceleration* a, eng::Event* e) { onAcceleration(a, e); });
    dispatcher->addEventListenerWithSceneGraphPriority(tilt, this);

    // Anchor at the world origin so the scale pivots there: position and
    // scale then map world units straight to screen points.
    setAnchorPoint(eng::Vec2(0.f, 0.f));
    // The view is set before loadWorld so that afterLoadProcessing can already convert between
    // screen and world.
    setPosition(initialWorldOffset());
    setScale(initialWorldScale());

    loadWorld();

    scheduleUpdate();
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void BasicRUBELayer::update(float) {
    // Fixed step whatever the frame time, so menus behave the same everywhere.
    if (world) world->Step(1.0f / 60.0f, 8, 3);
}

// Builds the menu without adding it to the layer; the caller does that with the returned node.
// Reload builds the world afresh, while Back only stops the stepping.
eng::Node* BasicRUBELayer::setupMenuLayer() {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    auto* reload = eng::MenuItemLabel::create(
        eng::Label::createWithSystemFont("Reload", "Helvetica", 24.f),
        [this](eng::Ref*) { loadWorld(); });
    auto* back = eng::MenuItemLabel::create(
        eng::Label::createWithSystemFont("Back", "Helvetica", 24.f),
        [this](eng::Ref*) { unscheduleUpdate(); });
    std::vector<eng::MenuItem*> items;
    if (reload) items.push_back(reload);
    if (back) items.push_back(back);
    auto* menu = eng::Menu::createWithArray(items);
    if (!menu) return nullptr;
    menu->alignItemsHorizontally();
    menu->setPosition(win.width * 0.5f, win.height - 32.f);
    menuLayer = menu;
    return menu;
}

std::string BasicRUBELayer::getFilename() { return std::string(); }

eng::Vec2 BasicRUBELayer::initialWorldOffset() { return eng::Vec2(0.f, 0.f); }

float BasicRUBELayer::initialWorldScale() { return 1.f; }

// The old world goes first, so a failed load leaves the layer with no world rather than the
// previous one. The reader object lives until afterLoadProcessing returns, which lets that hook
// look up loaded items by name.
void BasicRUBELayer::loadWorld() {
    clear();
    b2dJson json;
    loadRUBEFile(getFilename(), &json, nullptr);
    if (world) {
        // A default body definition is static, which gives the mouse joint a fixed body for its
        // other end.
        b2BodyDef def;
        mouseJointGroundBody = world->CreateBody(&def);
        afterLoadProcessing(&json);
    }
}

void BasicRUBELayer::afterLoadProcessing(b2dJson*) {}

void BasicRUBELayer::clear() { clearWorld(); }

// Deleting the world frees its bodies and joints as well, so the pointers into it are only reset,
// never destroyed one by one.
void BasicRUBELayer::clearWorld() {
    delete world;  // the reader hands the world over as a raw pointer; this layer owns it
    world = nullptr;
    mouseJoint = nullptr;
    mouseJointGroundBody = nullptr;
    mouseJointTouch = nullptr;
}

// Flips y, because view coordinates run down and the world runs up, then undoes the layer's offset
// and scale. With a height of 320, position (100, 20) and scale 10, the touch (150, 200) becomes y
// = 120 and then world (5, 10).
b2Vec2 BasicRUBELayer::screenToWorld(const eng::Vec2& screenPos) {
    float y = winHeight() - screenPos.y;
    float k = getScale();
    // A zero scale has no inverse; the origin is returned instead of dividing by it.
    if (k == 0.f) return b2Vec2(0.f, 0.f);
    return b2Vec2((screenPos.x - getPositionX()) / k, (y - getPositionY()) / k);
}

// The inverse of screenToWorld: with the same numbers, world (5, 10) returns to (150, 200).
eng::Vec2 BasicRUBELayer::worldToScreen(const b2Vec2& worldPos) {
    float k = getScale();
    return eng::Vec2(worldPos.x * k + getPositionX(),
                     winHeight() - (worldPos.y * k + getPositionY()));
}

void BasicRUBELayer::b2_OnTouchBegan(eng::Touch*, b2Body*) {}

// Asked after b2_OnTouchBegan, so a refusal stops the drag but not the report of the touch.
bool BasicRUBELayer::b2_OnBeforeCreateMouseJoint(eng::Touch*, b2Body*) { return true; }

bool BasicRUBELayer::allowMouseJoint() { return true; }

bool BasicRUBELayer::allowPinchZoom() { return true; }

b2MouseJoint* BasicRUBELayer::createMouseJoint(b2MouseJointDef& def) {
    if (!world) return nullptr;
    return static_cast<b2MouseJoint*>(world->CreateJoint(&def));
}

namespace {

// Preloaded scenes by full path.
std::map<std::string, Json::Value>& parsedScenes() {
    // Shared by every layer and never emptied, so a preloaded scene keeps its memory until the
    // program ends.
    static std::map<std::string, Json::Value> scenes;
    return scenes;
}

}  // namespace

// Saves the later load from reading and parsing the file. A path already held is skipped, so a
// file changed since then is not read again.
void BasicRUBELayer::preloadScene(const std::string& fileName) {
    const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(fileName);
    std::string text, error;
    if (path.empty() || parsedScenes().count(path) ||
        !eng::FileUtils::readWholeFile(path, text, RubeLimits::kMaxSceneBytes))
        return;
    Json::Value root;
    // One that does not parse is left to the layer, which says why.
    if (b2dJson::parseScene(text, root, error)) parsedScenes().emplace(path, std::move(root));
}

// With a null toWorld the scene becomes a new world that this layer takes over; otherwise it is
// added to the given world and `world` is left alone. A failure is logged and changes no member.
void BasicRUBELayer::loadRUBEFile(const std::string& fileName, b2dJson* json, b2World* toWorld) {
    if (!json) return;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fileName);
    std::string error;
    b2World* loaded = nullptr;
    // An unresolved path is treated as not preloaded, so it ends in the "not found" message below.
    auto parsed = path.empty() ? parsedScenes().end() : parsedScenes().find(path);
    if (parsed != parsedScenes().end()) {
        loaded = json->readFromValue(parsed->second, error, toWorld);
    } else {
        std::string text;
        if (path.empty() || !eng::FileUtils::readWholeFile(path, text, RubeLimits::kMaxSceneBytes)) {
            eng::log("scene layer: scene file '%s' not found", fileName.c_str());
            return;
        }
        loaded = json->readFromString(text, error, toWorld);
    }
    if (!loaded) {
        eng::log("scene layer: scene file '%s' not loaded: %s", fileName.c_str(), error.c_str());
        return;
    }
    for (const std::string& skipped : json->getSkippedSummary())
        eng::log("scene layer: %s: skipped %s", fileName.c_str(), skipped.c_str());
    // Only a newly made world is adopted. Taking over toWorld would make clearWorld delete a world
    // the caller passed in.
    if (!toWorld) world = loaded;
}

b2Fixture* BasicRUBELayer::getTouchedFixture(eng::Touch* touch) {
    if (!world || !touch) return nullptr;
    b2Vec2 p = screenToWorld(touch->getLocationInView());
    TouchDownQueryCallback query(p);
    b2AABB box;
    // Half the size of the query box, which is thus 0.002 m wide. QueryAABB goes by bounding
    // boxes, so the callback is given the exact point too.
    b2Vec2 d(0.001f, 0.001f);
    box.lowerBound = p - d;
    box.upperBound = p + d;
    world->QueryAABB(&query, box);
    return query.m_fixture;
}

b2Body* BasicRUBELayer::getBodyAtTouch(eng::Touch* touch) {
    b2Fixture* f = getTouchedFixture(touch);
    return f ? f->GetBody() : nullptr;
}

void BasicRUBELayer::destroyMouseJoint() {
    if (!mouseJoint) return;
    // DestroyJoint frees the joint, so both it and its touch are forgotten; a remembered joint
    // would also block the next drag.
    if (world) world->DestroyJoint(mouseJoint);
    mouseJoint = nullptr;
    mouseJointTouch = nullptr;
}

void BasicRUBELayer::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    // A touch that begins during a drag is ignored, which keeps to a single mouse joint. Only the
    // first touch of a batch can start one.
    if (touches.empty() || !world || mouseJoint || !allowMouseJoint()) return;
    eng::Touch* touch = touches.front();
    b2Vec2 p = screenToWorld(touch->getLocationInView());
    b2Body* body = getBodyAtTouch(touch);
    // Static and kinematic bodies do not respond to forces, so a mouse joint could not drag them.
    if (!body || body->GetType() != b2_dynamicBody) return;
    b2_OnTouchBegan(touch, body);
    if (!b2_OnBeforeCreateMouseJoint(touch, body)) return;

    b2MouseJointDef def;
    def.bodyA = mouseJointGroundBody;
    def.bodyB = body;
    def.collideConnected = false;
    def.target = p;
    // Scaled by mass so that heavy and light bodies follow the finger alike: 2 kg allows 5000 N.
    // The stiffness below comes from a 5 Hz frequency and a damping ratio of 0.7.
    def.maxForce = 2500.0f * body->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.7f, def.bodyA, def.bodyB);
    mouseJoint = createMouseJoint(def);
    // A sleeping body would not react to its new joint until something woke it.
    body->SetAwake(true);
    mouseJointTouch = touch;
}

void BasicRUBELayer::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty()) return;
    // A lone finger moves only the body it holds and never pans the view. With two or more, the
    // first two pan and zoom.
    if (touches.size() == 1) {
        eng::Touch* touch = touches.front();
        if (mouseJoint && touch == mouseJointTouch)
            mouseJoint->SetTarget(screenToWorld(touch->getLocationInView()));
        return;
    }
    if (!allowPinchZoom()) return;

    eng::Vec2 c0 = touches[0]->getLocationInView();
    eng::Vec2 c1 = touches[1]->getLocationInView();
    eng::Vec2 p0 = touches[0]->getPreviousLocationInView();
    eng::Vec2 p1 = touches[1]->getPreviousLocationInView();

    eng::Vec2 m = (c0 + c1) * 0.5f;
    eng::Vec2 mp = (p0 + p1) * 0.5f;
    eng::Vec2 pan = m - mp;
    eng::Vec2 n = getPosition() + eng::Vec2(pan.x, -pan.y);  // view y runs down

    // The world point under the fingers' midpoint, taken before the scale changes; afterwards it
    // shows how far the zoom shifted the picture.
    b2Vec2 w = screenToWorld(m);
    float previous = (p0 - p1).length();
    // Fingers too close together give a ratio that is mostly noise.
    if (previous > 10.f) setScale(getScale() * (c0 - c1).length() / previous);

    // Scaling pivots at the layer's origin, so the point drifts by d, which is taken off the new
    // position. From scale 10 to 20 at position 0, a midpoint at x = 100 holds world x = 10, which
    // lands at 200; moving the layer by -100 brings it back.
    eng::Vec2 s = worldToScreen(w);
    eng::Vec2 d = s - m;
    setPosition(n - eng::Vec2(d.x, -d.y));
}

void BasicRUBELayer::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (!mouseJoint) return;
    // Only the finger that made the joint ends the drag; lifting another leaves the body held.
    for (eng::Touch* t : touches) {
        if (t == mouseJointTouch) {
            destroyMouseJoint();
            return;
        }
    }
}

// A cancelled touch must also release the body, or the joint would go on pulling it to the last
// target.
void BasicRUBELayer::onTouchesCancelled(const std::vector<eng::Touch*>& touches,
                                        eng::Event* event) {
    onTouchesEnded(touches, event);
}

void BasicRUBELayer::onKeyReleased(eng::KeyCode, eng::Event*) {}

void BasicRUBELayer::onAcceleration(eng::Acceleration*, eng::Event*) {}
