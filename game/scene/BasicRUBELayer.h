#pragma once
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

class b2dJson;

namespace eng {
struct Acceleration;
class Event;
class Node;
class Touch;
}  // namespace eng

// A layer that owns a physics world loaded from one scene file. Its own
// position and scale are the camera: children are placed in world units,
// the scale is screen points per world unit and the position is where the
// world origin sits on screen (anchor at (0, 0)). Touches on dynamic bodies
// drag them with a mouse joint; two fingers pan and zoom.
class BasicRUBELayer : public eng::Layer {
public:
    ~BasicRUBELayer() override;

    bool init() override;
    void update(float dt) override;

    // --- virtual operations, in slot order ---

    // An overlay with "Reload" and "Back" text items; no screen shows it.
    virtual eng::Node* setupMenuLayer();
    virtual std::string getFilename();
    virtual eng::Vec2 initialWorldOffset();
    virtual float initialWorldScale();
    // Clears, then loads getFilename(); after-load processing only on success.
    virtual void loadWorld();
    virtual void afterLoadProcessing(b2dJson* json);
    // Deletes the world and everything in it.
    virtual void clear();
    // View coordinates (origin top left) to world and back.
    virtual b2Vec2 screenToWorld(const eng::Vec2& screenPos);
    virtual eng::Vec2 worldToScreen(const b2Vec2& worldPos);
    virtual void b2_OnTouchBegan(eng::Touch* touch, b2Body* body);
    virtual bool b2_OnBeforeCreateMouseJoint(eng::Touch* touch, b2Body* body);
    virtual bool allowMouseJoint();
    virtual bool allowPinchZoom();
    virtual b2MouseJoint* createMouseJoint(b2MouseJointDef& def);

    // --- non-virtual ---

    // Reads the file through FileUtils; with a null world the result becomes
    // `world`, otherwise the file is added to the given world.
    void loadRUBEFile(const std::string& fileName, b2dJson* json, b2World* toWorld);
    // Reads and parses a scene file now and keeps the tree for the rest of
    // the run: a layer made from it later (the race's game-over dialog)
    // skips the parse in the frame it appears.
    static void preloadScene(const std::string& fileName);
    b2Body* getBodyAtTouch(eng::Touch* touch);
    b2Fixture* getTouchedFixture(eng::Touch* touch);
    void destroyMouseJoint();

    b2World* getWorld() const { return world; }
    b2MouseJoint* getMouseJoint() const { return mouseJoint; }
    b2Body* getMouseJointGroundBody() const { return mouseJointGroundBody; }
    eng::Touch* getMouseJointTouch() const { return mouseJointTouch; }
    eng::Node* getMenuLayer() const { return menuLayer; }

    // Touch entry points (the layer's all-at-once listener calls them;
    // tests may call them directly). Derived layers extend them.
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // Key and tilt events the layer listens to; the base ignores them
    // (dialogs close on the back key).
    virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);
    virtual void onAcceleration(eng::Acceleration* acceleration, eng::Event* event);

protected:
    BasicRUBELayer() = default;

    // Base clear without any derived clean-up (used on destruction).
    void clearWorld();

    b2World* world = nullptr;
    b2MouseJoint* mouseJoint = nullptr;
    b2Body* mouseJointGroundBody = nullptr;
    eng::Touch* mouseJointTouch = nullptr;  // not retained; compared only
    eng::Node* menuLayer = nullptr;
};
