#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace eng {

class Action;
class Renderer;
class Scene;

// Base of everything in the scene graph. A node has a place in its parent
// (position of its anchor point, scale, rotation in degrees clockwise), a
// content size, draw order among its siblings (local z, then order of
// arrival), colour and opacity that can cascade to its children, and owns
// (retains) its children. While it is part of the running scene it is
// "running": its actions and scheduled callbacks run and its listeners hear.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- geometry (points, parent space) ----------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    // Normalised: (0, 0) lower left, (1, 1) upper right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    // When set the position places the lower-left corner, not the anchor
    // point (layers and scenes); scale and rotation still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float sx) { setScale(sx, _scaleY); }
    void setScaleY(float sy) { setScale(_scaleX, sy); }
    // The x scale (the two are equal unless set apart).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // ---- order, identity, visibility --------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Handed to the renderer; equal values keep the scene-graph order.
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Free slots for the game: a raw pointer it manages, or a retained object.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    void setUserObject(Ref* object) { _userObject.reset(object); }
    Ref* getUserObject() const { return _userObject.get(); }

    // ---- colour and opacity -----------------------------------------------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    // When enabled the children's displayed opacity (colour) is their own
    // multiplied by this node's displayed one.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);

    // ---- children ----------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // With cleanup the child's actions, callbacks and listeners go too.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);

    // The first child with that tag / name in draw order, or nullptr.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In draw order: local z, then order of arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    // Changes whenever a child is added, removed or reordered: lets an owner
    // keep lists derived from its children without rescanning every frame.
    uint64_t getChildrenVersion() const { return _childrenVersion; }
    Node* getParent() const { return _parent; }
    // The scene this node is in, or nullptr.
    Scene* getScene() const;

    // ---- life cycle ---------------------------------------------------------
    bool isRunning() const { return _running; }
    // Called when the node joins / leaves the running scene; overrides call
    // the base version.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and callbacks and removes listeners, for this node and
    // all below it.
    virtual void cleanup();

    // ---- scheduling ---------------------------------------------------------
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Called once a frame after scheduleUpdate, with the fixed frame time.
    virtual void update(float dt) {}
    // Every frame / every `interval` seconds, optionally `repeat` more times
    // after a first call `delay` seconds from now.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Callbacks and the update.
    void unscheduleAllCallbacks();

    // ---- actions --------------------------------------------------------------
    // Starts the action on this node (it runs while the node runs); returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Pauses / resumes this node's actions, callbacks and listeners.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // ---- transforms -----------------------------------------------------------
    // Inline while clean, as every node drawn asks for it every frame.
    const AffineTransform& getNodeToParentTransform() const {
        if (_transformDirty) updateTransform();
        return _transform;
    }
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // ---- drawing ----------------------------------------------------------------
    // Draws children with negative z, then this node, then the rest; skips
    // invisible subtrees.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // This node's own drawing; nodeToWorld maps content points to GL points.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

protected:
    Node();
    void sortAllChildren() const {
        if (_childrenDirty) sortChildren();
    }
    // Colour or opacity shown changed (sprites rebuild their vertex colours).
    virtual void updateColor() {}

private:
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    std::size_t indexOfChild(const Node* child) const;
    void markTransformDirty() { _transformDirty = true; }
    void updateTransform() const;
    void sortChildren() const;

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    bool _ignoreAnchorPointForPosition = false;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    float _globalZOrder = 0.f;
    int _tag = INVALID_TAG;
    std::string _name;
    bool _visible = true;

    Color3B _realColor;
    Color3B _displayedColor;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;  // retained
    mutable bool _childrenDirty = false;
    uint64_t _childrenVersion = 0;

    bool _running = false;
    // Actions and callbacks registered now start paused; true until the node
    // enters the running scene, and while pause() holds.
    bool _paused = true;

    void* _userData = nullptr;
    RefPtr<Ref> _userObject;
};

}  // namespace eng
