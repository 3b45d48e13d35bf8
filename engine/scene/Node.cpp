/*
 * Implements the scene tree: a node retains its children, keeps a plain back pointer to its
 * parent, and passes entering, leaving, colour and drawing down the tree. Geometry setters only
 * mark the local matrix dirty, and child changes only mark the order dirty; both are redone when
 * next needed. Colour works the other way, with setters pushing displayed values to descendants at
 * once. Actions, callbacks and listeners are held by the Director's services under the node as
 * target, so those calls are forwarded there and skipped once the Director is gone.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// One counter for all nodes that only grows, so whichever sibling was added or reordered last
// sorts behind the others with its z.
uint64_t s_nextArrival = 1;

// The Director's services, or nullptr once it is gone (nodes freed during
// process exit).
Director* director() { return Director::isAlive() ? Director::getInstance() : nullptr; }

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

// Rounds to the nearest step: 128 * 128 gives (16384 + 127) / 255 = 64, and a factor of 255
// returns the other one unchanged.
uint8_t multiply(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u); }

// Bit for bit, so that 0 and -0 still count as a change: setting what a node
// already has keeps its transform, which sprites put on a resting body every
// frame would otherwise rebuild (a cosine and a sine each).
bool sameBits(float a, float b) {
    // Copying the bytes reads the bits without the undefined behaviour of casting the pointer.
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
}  // namespace

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() { _children.reserve(4); }

bool Node::init() { return true; }

Node::~Node() {
    // Whatever was registered for this node has to go before its memory does.
    if (Director* d = director()) {
        d->getEventDispatcher()->removeEventListenersForTarget(this);
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
    }
    for (Node* child : _children) {
        // Someone else may still retain the child, so it must not keep a pointer to a dead parent.
        child->_parent = nullptr;
        child->release();
    }
}

// ---- geometry ------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    // A NaN or infinity would spread through the matrix to the whole subtree, so the last finite
    // position stays.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        log("Node: non-finite position ignored");
        return;
    }
    if (sameBits(position.x, _position.x) && sameBits(position.y, _position.y)) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return;
    _anchorPoint = anchor;
    // Derived from size and anchor, so setContentSize recomputes it too: a 200 x 100 node anchored
    // at (0.5, 0.5) gets (100, 50).
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return;
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) return;
    if (sameBits(scaleX, _scaleX) && sameBits(scaleY, _scaleY)) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (!std::isfinite(degrees) || sameBits(degrees, _rotation)) return;
    _rotation = degrees;
    markTransformDirty();
}

// Runs lazily from the const getter, which is why the matrix and its flag are mutable. Several
// setter calls between two reads cost one rebuild.
void Node::updateTransform() const {
    // parent = position (+ anchor when it is ignored) + R * S * (p - anchor),
    // R turning clockwise on a y-up screen.
    float radians = _rotation * kDegreesToRadians;
    // Unturned nodes (layers, the level's upright pictures) skip the call:
    // cos(+-0) is 1 and sin(+-0) is +-0 exactly.
    float c = 1.f, s = radians;
    if (radians != 0.f) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    AffineTransform t;
    // At 90 degrees and scale 1, (a, b) is (0, -1): the node's x axis points down, a clockwise
    // turn when y goes up.
    t.a = _scaleX * c;
    t.b = -_scaleX * s;
    t.c = _scaleY * s;
    t.d = _scaleY * c;
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition) origin += _anchorPointInPoints;
    // Where the anchor lands after scaling and turning; subtracting it puts the anchor on origin.
    // A 100 x 50 node anchored in the middle, at (300, 200) with scale 2, has pivot (100, 50) and
    // so translation (200, 150). With the anchor ignored, origin is (350, 225) and the translation
    // (250, 175).
    Vec2 pivot = t.applyVector(_anchorPointInPoints);
    t.tx = origin.x - pivot.x;
    t.ty = origin.y - pivot.y;
    _transform = t;
    _transformDirty = false;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Ancestors multiply on the left, so the node's own transform applies first and the root's
    // last. Nothing is cached here: each call walks the whole parent chain.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

// ---- order -----------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (_parent) {
        // The parent must hear of the change to sort again. Even an unchanged z moves this node
        // behind its siblings of equal z, as reorderChild gives it a new arrival number.
        _parent->reorderChild(this, z);
    } else {
        // Kept until the node is added; addChild without a z uses it.
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = s_nextArrival++;
    _childrenDirty = true;
    ++_childrenVersion;
}

void Node::sortChildren() const {
    // Arrival numbers are unique, so an unstable sort gives one order.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

// Hands out the live vector, not a copy. Adding or removing a child while iterating over it
// invalidates the iterators, so code that may do so takes a snapshot, as onEnter does.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return _children;
}

// ---- colour ----------------------------------------------------------------

void Node::setColor(const Color3B& color) {
    // The node's own colour is stored apart from the displayed one, which is always recomputed
    // from it, so repeated changes in a parent do not pile up rounding errors.
    _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->_cascadeColorEnabled) parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    uint8_t parentOpacity = 255;
    if (_parent && _parent->_cascadeOpacityEnabled) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

// An own opacity of 128 under a parent showing 128 displays 64, and that 64 is what cascades on.
// The recursion ends at nodes that do not cascade, whose children depend on their own values
// alone.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = multiply(_realOpacity, parentOpacity);
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(multiply(_realColor.r, parentColor.r), multiply(_realColor.g, parentColor.g),
                              multiply(_realColor.b, parentColor.b));
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Switching the cascade off passes 255, the neutral factor, so the children return to their
    // own opacity at once.
    uint8_t shown = enabled ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(shown);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    Color3B shown = enabled ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) child->updateDisplayedColor(shown);
}

// ---- children --------------------------------------------------------------

void Node::addChild(Node* child) {
    if (canAdopt(child)) insertChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (canAdopt(child)) insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child)) return;
    // Set only after canAdopt, so a refused child keeps its old tag, and before insertChild, so
    // the child's onEnter already sees the new one.
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("Node: addChild with a null child ignored");
        return false;
    }
    if (child->_parent) {
        log("Node: addChild of a node that already has a parent ignored");
        return false;
    }
    // Starts at this node, so adding a node to itself is caught as well. A cycle would make nodes
    // retain each other for good and send visit into endless recursion.
    for (const Node* p = this; p; p = p->_parent) {
        if (p == child) {
            log("Node: addChild would make a cycle, ignored");
            return false;
        }
    }
    return true;
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = s_nextArrival++;
    _children.push_back(child);
    _childrenDirty = true;
    ++_childrenVersion;

    // Brings the child's subtree in line with its new parent before onEnter can look at the
    // displayed values. Without a cascade the factor is neutral.
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    // Comes last because onEnter may run arbitrary overrides, which must find the child fully
    // linked. Under a parent that is not running the child waits for the parent's onEnter.
    if (_running) child->onEnter();
}

// Returns the child count when the child is not found, so callers compare the result with the size
// before using it.
std::size_t Node::indexOfChild(const Node* child) const {
    auto it = std::find(_children.begin(), _children.end(), child);
    return it == _children.end() ? _children.size() : std::size_t(it - _children.begin());
}

// Leaving and cleanup happen while the parent pointer is still set, so overrides can reach the
// parent. The release comes last since it may free the child. Erasing keeps the remaining order,
// so no new sort is needed.
void Node::detachChild(std::size_t index, bool doCleanup) {
    Node* child = _children[index];
    // onExit and cleanup may change this node's children, so look the
    // child up again before erasing it.
    if (child->_running) child->onExit();
    if (doCleanup) child->cleanup();
    std::size_t at = indexOfChild(child);
    if (at < _children.size()) _children.erase(_children.begin() + std::ptrdiff_t(at));
    ++_childrenVersion;
    child->_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (!child || child->_parent != this) return;
    std::size_t at = indexOfChild(child);
    if (at < _children.size()) detachChild(at, doCleanup);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, doCleanup);
}

void Node::removeChildByName(const std::string& name, bool doCleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, doCleanup);
}

// Goes from the back, where an erase shifts no other child, and tests the live vector each time
// round because onExit and cleanup may change it.
void Node::removeAllChildrenWithCleanup(bool doCleanup) {
    while (!_children.empty()) detachChild(_children.size() - 1, doCleanup);
}

void Node::removeFromParentAndCleanup(bool doCleanup) {
    if (_parent) _parent->removeChild(this, doCleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->_name == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // The topmost ancestor need not be a Scene: for a detached subtree the cast gives nullptr.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// ---- life cycle ------------------------------------------------------------

void Node::onEnter() {
    if (_running) return;
    // Set before the children are walked, so a child added by some onEnter below is entered by
    // insertChild straight away. The check for running children in the loop then keeps it from
    // entering twice.
    _running = true;
    resume();
    // A child's onEnter may add or remove siblings: walk a retained snapshot
    // and skip the ones that left meanwhile. Not a per-frame path.
    std::vector<Node*> snapshot(getChildren());
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot) {
        if (child->_parent == this && !child->_running) child->onEnter();
    }
    for (Node* child : snapshot) child->release();
}

// Mirrors onEnter in reverse: the children leave first, while this node still counts as running,
// and only then is it paused.
void Node::onExit() {
    if (!_running) return;
    std::vector<Node*> snapshot(getChildren());
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot) {
        if (child->_parent == this && child->_running) child->onExit();
    }
    for (Node* child : snapshot) child->release();
    pause();
    _running = false;
}

void Node::cleanup() {
    if (Director* d = director()) {
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // Indexes against the live size, since a child's cleanup may change the vector and a range
    // loop's iterators would not survive that.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->cleanup();
}

void Node::pause() {
    // Remembered as well as forwarded, because actions and callbacks registered later are handed
    // this flag as their starting state. Children are not touched: pausing a node leaves its
    // subtree going.
    _paused = true;
    if (Director* d = director()) {
        d->getActionManager()->pauseTarget(this);
        d->getScheduler()->pauseTarget(this);
        d->getEventDispatcher()->pauseEventListenersForTarget(this);
    }
}

// onEnter calls this, so a pause() made before the node enters the scene does not outlast
// entering.
void Node::resume() {
    _paused = false;
    if (Director* d = director()) {
        d->getActionManager()->resumeTarget(this);
        d->getScheduler()->resumeTarget(this);
        d->getEventDispatcher()->resumeEventListenersForTarget(this);
    }
}

// ---- scheduling --------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // Passing _paused lets a node be set up before it is in the scene: the update is registered
    // paused, and the resume in onEnter starts it. The schedule calls and runAction do the same.
    if (Director* d = director()) d->getScheduler()->scheduleUpdate(this, priority, _paused);
}

void Node::unscheduleUpdate() {
    if (Director* d = director()) d->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    // An interval of 0 means every frame.
    schedule(std::move(callback), 0.f, Scheduler::kRepeatForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (Director* d = director())
        d->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, _paused, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    if (Director* d = director())
        d->getScheduler()->scheduleOnce(std::move(callback), this, delay, _paused, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* d = director()) d->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* d = director();
    // Without a Director nothing can be scheduled, so the answer is false.
    return d && d->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* d = director()) d->getScheduler()->unscheduleAllForTarget(this);
}

// ---- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction with a null action ignored");
        return nullptr;
    }
    if (Director* d = director()) d->getActionManager()->addAction(action, this, _paused);
    return action;
}

void Node::stopAction(Action* action) {
    if (Director* d = director()) d->getActionManager()->removeAction(action);
}

void Node::stopAllActions() {
    if (Director* d = director()) d->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    if (Director* d = director()) d->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (Director* d = director()) d->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Director* d = director();
    return d ? d->getActionManager()->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    Director* d = director();
    return d ? d->getActionManager()->getNumberOfRunningActionsInTarget(this) : 0;
}

// ---- drawing -----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    // The world matrix is built on the way down, one multiplication per node, instead of each node
    // climbing its parent chain as getNodeToWorldTransform does.
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    sortAllChildren();
    // Children are retained while drawn, so one that removes itself (or a
    // sibling) from inside its draw is not freed under our feet.
    std::size_t i = 0;
    // After sorting, the children with negative z form the front of the vector. With z values -1,
    // 0 and 2 this loop draws the first and stops at index 1; the node draws itself, and the
    // second loop carries on from the same index with the other two.
    for (; i < _children.size(); ++i) {
        Node* child = _children[i];
        if (child->_localZOrder >= 0) break;
        child->retain();
        child->visit(renderer, toWorld);
        child->release();
    }
    draw(renderer, toWorld);
    for (; i < _children.size(); ++i) {
        Node* child = _children[i];
        child->retain();
        child->visit(renderer, toWorld);
        child->release();
    }
}

}  // namespace eng
