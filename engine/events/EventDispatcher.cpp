/*
 * Delivers touches, keys and accelerometer samples to registered listeners in a fixed order:
 * negative fixed priorities, scene nodes from top to bottom, then positive fixed priorities. Host
 * touches are first mapped to a small set of reusable slots; events then pass through
 * beginDispatch, collect, the callbacks and endDispatch. Callbacks may add or remove listeners and
 * start nested dispatches, so while _depth is above zero the listener list keeps its entries,
 * removals only clear a flag, and additions wait in _toAdd. The outermost endDispatch then merges
 * and releases through purge().
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

// One listener in the order of one dispatch.
struct EventDispatcher::Entry {
    EventListener* listener = nullptr;
    int group = 0;         // 0 negative fixed priority, 1 scene graph, 2 positive fixed priority
    float globalZ = 0.f;   // scene graph only
    int order = 0;         // the fixed priority, or the node's place in the draw order
    uint64_t sequence = 0;

    // Example order: fixed -5, fixed -1, scene nodes, fixed 1, fixed 5. The sequence number is
    // unique per registration, so ties resolve to the earlier registration and the unstable
    // std::sort still gives one definite result.
    bool operator<(const Entry& o) const {
        if (group != o.group) return group < o.group;
        if (group == 1) {
            // Drawn later = on top = hears first.
            if (globalZ != o.globalZ) return globalZ > o.globalZ;
            if (order != o.order) return order > o.order;
        } else if (order != o.order) {
            return order < o.order;
        }
        return sequence < o.sequence;
    }
};

// Scratch of one dispatch; nested dispatches (a listener sending an event)
// get their own, so the outer one's lists stay intact.
struct EventDispatcher::Frame {
    std::vector<Entry> oneByOne, allAtOnce, other;
    std::vector<Touch*> touches, remaining;
    Frame() {
        oneByOne.reserve(32);
        allAtOnce.reserve(16);
        other.reserve(32);
        touches.reserve(kMaxTouches);
        remaining.reserve(kMaxTouches);
    }
};

namespace {

enum TargetAction { kRemove, kPause, kResume };

}  // namespace

EventDispatcher::EventDispatcher() {
    _listeners.reserve(64);
    _toAdd.reserve(16);
    _releaseBuffer.reserve(64);
    _byNode.reserve(64);
    _frames.push_back(std::make_unique<Frame>());
    _frames.push_back(std::make_unique<Frame>());
    // Made now, so that a finger going down mid-race allocates nothing.
    for (TouchSlot& slot : _slots) {
        slot.touch = Touch::create();
        // This reference is the slot's own; handleTouches compares the count with 1 to learn
        // whether anyone else still holds the object.
        slot.touch->retain();
    }
}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (TouchSlot& slot : _slots) {
        if (slot.touch) slot.touch->release();
        slot.touch = nullptr;
    }
}

// ---- registration ----------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        eng::log("EventDispatcher: listener added for a null node, ignored");
        return;
    }
    add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        eng::log("EventDispatcher: fixed priority 0 belongs to the scene graph, using 1");
        fixedPriority = 1;
    }
    add(listener, nullptr, fixedPriority);
}

void EventDispatcher::add(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        eng::log("EventDispatcher: null listener ignored");
        return;
    }
    if (listener->_registered) {
        eng::log("EventDispatcher: listener registered twice, ignored");
        return;
    }
    // Written before the check below, so a listener that is revived in the same dispatch takes its
    // new node, priority and sequence instead of the old ones.
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // A node hears once it has entered the scene (its onEnter resumes it).
    listener->_paused = node && node->isPaused();
    listener->_sequence = _nextSequence++;
    listener->_registered = true;
    // Removed earlier in this dispatch and still waiting for the purge: the
    // list keeps its reference, so it only comes back to life.
    bool pending = std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end() ||
                   std::find(_toAdd.begin(), _toAdd.end(), listener) != _toAdd.end();
    // Adding it again would put it in the lists twice and make it hear the same event twice.
    if (pending) return;
    listener->retain();
    if (_depth > 0) {
        // collect reads only _listeners, so a listener added here stays silent until the outermost
        // dispatch has ended, nested dispatches included.
        _toAdd.push_back(listener);
        _dirty = true;
    } else {
        _listeners.push_back(listener);
    }
}

// Only marks the listener. The list still holds its pointer and reference, so entries already
// collected by running dispatches stay valid and hears() turns them away.
void EventDispatcher::unregister(EventListener* listener) {
    listener->_registered = false;
    listener->_node = nullptr;
    if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimed.clear();
    _dirty = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    unregister(listener);
    if (_depth == 0) purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : _listeners)
        if (l->_registered) unregister(l);
    for (EventListener* l : _toAdd)
        if (l->_registered) unregister(l);
    if (_depth == 0) purge();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forTarget(target, recursive, kRemove);
    if (_depth == 0 && _dirty) purge();
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forTarget(target, recursive, kPause);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forTarget(target, recursive, kResume);
}

void EventDispatcher::forTarget(Node* target, bool recursive, int action) {
    if (!target) return;
    // Only flags change in this loop, never the lists, so it may run in the middle of a dispatch;
    // a pause or removal is seen by the next hears() check.
    for (auto* list : {&_listeners, &_toAdd}) {
        for (EventListener* l : *list) {
            if (!l->_registered || l->_node != target) continue;
            if (action == kRemove)
                unregister(l);
            else
                l->_paused = action == kPause;
        }
    }
    if (recursive) {
        for (Node* child : target->getChildren()) forTarget(child, true, action);
    }
}

// Asked right before each callback rather than while collecting, because an earlier listener in
// the same dispatch may have removed, disabled or paused this one.
bool EventDispatcher::hears(const EventListener* l) {
    return l->_registered && l->_enabled && !l->_paused;
}

std::size_t EventDispatcher::getListenerCount() const {
    std::size_t n = 0;
    for (const EventListener* l : _listeners) n += l->_registered ? 1 : 0;
    for (const EventListener* l : _toAdd) n += l->_registered ? 1 : 0;
    return n;
}

void EventDispatcher::purge() {
    // Cleared first, so a removal made by a destructor during the release below marks the lists
    // again.
    _dirty = false;
    auto keep = std::remove_if(_listeners.begin(), _listeners.end(), [this](EventListener* l) {
        if (l->_registered) return false;
        _releaseBuffer.push_back(l);
        return true;
    });
    _listeners.erase(keep, _listeners.end());
    for (EventListener* l : _toAdd) {
        if (l->_registered)
            _listeners.push_back(l);
        else
            _releaseBuffer.push_back(l);
    }
    _toAdd.clear();
    // Releasing comes last, when both lists are consistent, because a destructor may remove
    // further listeners and enter purge() again.
    releaseAll(_releaseBuffer);
}

void EventDispatcher::releaseAll(std::vector<EventListener*>& listeners) {
    // A release can destroy nodes whose destructors come back here; work on a
    // list of our own and hand the storage back afterwards.
    std::vector<EventListener*> local;
    local.swap(listeners);
    for (EventListener* l : local) l->release();
    local.clear();
    if (listeners.empty()) listeners.swap(local);
}

// ---- ordering --------------------------------------------------------------

void EventDispatcher::collect(EventListener::Type type, std::vector<Entry>& out) {
    out.clear();
    // _byNode is shared by nested dispatches, which works because no callback runs before this
    // method has finished with it.
    _byNode.clear();
    for (EventListener* l : _listeners) {
        if (l->_type != type || !l->_registered) continue;
        if (l->_node) {
            _byNode.push_back(l);
        } else {
            Entry e;
            e.listener = l;
            e.group = l->_fixedPriority < 0 ? 0 : 2;
            e.order = l->_fixedPriority;
            e.sequence = l->_sequence;
            out.push_back(e);
        }
    }
    if (!_byNode.empty()) {
        Scene* scene = Director::getInstance()->getRunningScene();
        // Without a running scene, listeners tied to nodes hear nothing, while fixed-priority ones
        // still do.
        if (scene) {
            // Sorted by node address so that walk() can find a node's listeners by binary search;
            // it also means that the same node at both ends is the only node.
            std::sort(_byNode.begin(), _byNode.end(), [](const EventListener* a, const EventListener* b) {
                if (a->_node != b->_node) return a->_node < b->_node;
                return a->_sequence < b->_sequence;
            });
            if (_byNode.front()->_node == _byNode.back()->_node) {
                // One node (the bike's tilt, every frame): its place among
                // others does not matter, only whether it is in the scene.
                Node* node = _byNode.front()->_node;
                // Climbing to the root costs the node's depth instead of a walk over the whole
                // scene. order stays 0 for these entries, so registration decides among them.
                const Node* root = node;
                while (root->getParent()) root = root->getParent();
                if (root == scene && node->isRunning()) {
                    for (EventListener* l : _byNode) {
                        Entry e;
                        e.listener = l;
                        e.group = 1;
                        e.globalZ = node->getGlobalZOrder();
                        e.sequence = l->_sequence;
                        out.push_back(e);
                    }
                }
            } else {
                int order = 0;
                walk(scene, out, order);
            }
        }
    }
    std::sort(out.begin(), out.end());
}

// Visits in draw order: children below the node (negative local z), the node,
// then the rest; `order` counts the place in that order.
void EventDispatcher::walk(Node* node, std::vector<Entry>& out, int& order) {
    // With one child at local z -1 and one at 0, the places are 0 for the first child, 1 for the
    // node and 2 for the second child. Higher places sort first, so at equal global z the second
    // child hears before the node and the node before the first child.
    const auto& children = node->getChildren();
    for (Node* child : children)
        if (child->getLocalZOrder() < 0) walk(child, out, order);

    int place = order++;
    if (node->isRunning()) {
        auto it = std::lower_bound(_byNode.begin(), _byNode.end(), node,
                                   [](const EventListener* l, const Node* n) { return l->_node < n; });
        for (; it != _byNode.end() && (*it)->_node == node; ++it) {
            Entry e;
            e.listener = *it;
            e.group = 1;
            e.globalZ = node->getGlobalZOrder();
            e.order = place;
            e.sequence = (*it)->_sequence;
            out.push_back(e);
        }
    }

    for (Node* child : children)
        if (child->getLocalZOrder() >= 0) walk(child, out, order);
}

// ---- dispatch --------------------------------------------------------------

EventDispatcher::Frame& EventDispatcher::beginDispatch() {
    ++_depth;
    // Frames are held by unique_ptr, so growing the vector here does not move the frame an outer
    // dispatch is still using.
    if (static_cast<int>(_frames.size()) < _depth) _frames.push_back(std::make_unique<Frame>());
    return *_frames[_depth - 1];
}

void EventDispatcher::endDispatch() {
    --_depth;
    // Inner dispatches leave the purge to the outermost one, whose collected entries still point
    // at listeners removed meanwhile.
    if (_depth == 0 && _dirty) purge();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !_enabled) return;
    switch (event->getType()) {
        case Event::Type::TOUCH: {
            Frame& f = beginDispatch();
            runTouch(f, static_cast<EventTouch*>(event));
            endDispatch();
            break;
        }
        case Event::Type::KEYBOARD: dispatchKeyboard(event); break;
        case Event::Type::ACCELERATION: dispatchAccelerationEvent(event); break;
    }
}

void EventDispatcher::runTouch(Frame& f, EventTouch* event) {
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    const std::vector<Touch*>& touches = event->getTouches();
    collect(EventListener::Type::TOUCH_ONE_BY_ONE, f.oneByOne);
    collect(EventListener::Type::TOUCH_ALL_AT_ONCE, f.allAtOnce);
    // A copy, because swallowed touches are taken out of it while the event's own list is being
    // iterated.
    f.remaining.assign(touches.begin(), touches.end());
    bool stopped = false;

    for (Touch* touch : touches) {
        for (const Entry& e : f.oneByOne) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(e.listener);
            if (!hears(l)) continue;
            event->setCurrentTarget(l->_node);
            bool handled = false;
            if (code == Code::BEGAN) {
                if (l->onTouchBegan) {
                    handled = l->onTouchBegan(touch, event);
                    // The claim brings the later phases of this touch here. The callback may have
                    // removed its own listener, which cleared its claims, so none is added to an
                    // unregistered one.
                    if (handled && l->_registered && !l->hasClaimed(touch)) l->_claimed.push_back(touch);
                }
            } else if (l->hasClaimed(touch)) {
                // A claimed touch counts as handled even without a callback for this phase, so a
                // swallowing listener keeps hiding it from the listeners below.
                handled = true;
                if (code == Code::MOVED) {
                    if (l->onTouchMoved) l->onTouchMoved(touch, event);
                } else {
                    // Dropped before the callback, which may remove the listener and so clear this
                    // same list.
                    l->_claimed.erase(std::find(l->_claimed.begin(), l->_claimed.end(), touch));
                    auto& callback = code == Code::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    if (callback) callback(touch, event);
                }
            }
            if (event->isStopped()) {
                // Stopping ends the event as a whole: neither the remaining touches nor the
                // all-at-once listeners get it.
                stopped = true;
                break;
            }
            if (handled && l->_swallow) {
                // With two touches in the event and only the first swallowed, the all-at-once
                // listeners receive a list holding just the second.
                auto it = std::find(f.remaining.begin(), f.remaining.end(), touch);
                if (it != f.remaining.end()) f.remaining.erase(it);
                break;
            }
        }
        if (stopped) break;
    }

    if (!stopped && !f.remaining.empty()) {
        // A separate event carries the unswallowed touches; stopping it ends this pass without
        // marking the caller's event as stopped.
        EventTouch all(code, f.remaining);
        for (const Entry& e : f.allAtOnce) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(e.listener);
            if (!hears(l)) continue;
            all.setCurrentTarget(l->_node);
            switch (code) {
                case Code::BEGAN: if (l->onTouchesBegan) l->onTouchesBegan(f.remaining, &all); break;
                case Code::MOVED: if (l->onTouchesMoved) l->onTouchesMoved(f.remaining, &all); break;
                case Code::ENDED: if (l->onTouchesEnded) l->onTouchesEnded(f.remaining, &all); break;
                case Code::CANCELLED:
                    if (l->onTouchesCancelled) l->onTouchesCancelled(f.remaining, &all);
                    break;
            }
            if (all.isStopped()) break;
        }
    }

    // A finished touch belongs to nobody any more, whoever was skipped.
    if (code == Code::ENDED || code == Code::CANCELLED) {
        // A listener that was paused, disabled or behind a swallowing one missed the end of the
        // touch and would keep its claim. Touch objects are reused for new fingers, so a stale
        // pointer would match a later touch it never accepted.
        for (auto* list : {&_listeners, &_toAdd}) {
            for (EventListener* l : *list) {
                if (l->_type != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
                auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->_claimed;
                for (Touch* touch : touches)
                    claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
            }
        }
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchKeyboard(Event* event) {
    auto* key = static_cast<EventKeyboard*>(event);
    Frame& f = beginDispatch();
    collect(EventListener::Type::KEYBOARD, f.other);
    for (const Entry& e : f.other) {
        auto* l = static_cast<EventListenerKeyboard*>(e.listener);
        if (!hears(l)) continue;
        event->setCurrentTarget(l->_node);
        // The listener stays referenced by the list until the purge, so this reference survives a
        // callback that removes its own listener.
        auto& callback = key->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (callback) callback(key->getKeyCode(), event);
        if (event->isStopped()) break;
    }
    event->setCurrentTarget(nullptr);
    endDispatch();
}

void EventDispatcher::dispatchAccelerationEvent(Event* event) {
    auto* acc = static_cast<EventAcceleration*>(event);
    Frame& f = beginDispatch();
    collect(EventListener::Type::ACCELERATION, f.other);
    for (const Entry& e : f.other) {
        auto* l = static_cast<EventListenerAcceleration*>(e.listener);
        if (!hears(l)) continue;
        event->setCurrentTarget(l->_node);
        if (l->onAccelerationEvent) l->onAccelerationEvent(acc->getAccelerationPtr(), event);
        if (event->isStopped()) break;
    }
    event->setCurrentTarget(nullptr);
    endDispatch();
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    if (!_enabled) return;
    EventKeyboard event(key, true);
    dispatchKeyboard(&event);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    if (!_enabled) return;
    EventKeyboard event(key, false);
    dispatchKeyboard(&event);
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
    // Readings arriving while the game has the accelerometer switched off are dropped here, so the
    // host may keep sending them.
    if (!_enabled || !Device::isAccelerometerEnabled()) return;
    if (!std::isfinite(acceleration.x) || !std::isfinite(acceleration.y) ||
        !std::isfinite(acceleration.z)) {
        return;  // a broken sensor sample must not reach the physics
    }
    EventAcceleration event(acceleration);
    dispatchAccelerationEvent(&event);
}

// ---- host touches ----------------------------------------------------------

float EventDispatcher::viewHeight() const { return Director::getInstance()->getWinSize().height; }

void EventDispatcher::handleTouchesBegin(int count, const intptr_t ids[], const float xs[],
                                         const float ys[]) {
    handleTouches(Phase::Began, count, ids, xs, ys);
}

void EventDispatcher::handleTouchesMove(int count, const intptr_t ids[], const float xs[],
                                        const float ys[]) {
    handleTouches(Phase::Moved, count, ids, xs, ys);
}

void EventDispatcher::handleTouchesEnd(int count, const intptr_t ids[], const float xs[],
                                       const float ys[]) {
    handleTouches(Phase::Ended, count, ids, xs, ys);
}

void EventDispatcher::handleTouchesCancel(int count, const intptr_t ids[], const float xs[],
                                          const float ys[]) {
    handleTouches(Phase::Cancelled, count, ids, xs, ys);
}

void EventDispatcher::handleTouches(Phase phase, int count, const intptr_t ids[], const float xs[],
                                    const float ys[]) {
    if (!_enabled || count <= 0 || !ids || !xs || !ys) return;
    const float height = viewHeight();
    // Opened before the batch is built, because f.touches belongs to this depth and must not be
    // overwritten by touches handled inside a callback.
    Frame& f = beginDispatch();
    f.touches.clear();
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
        int slot = -1;
        // hostId is left behind when a finger lifts, so only active slots may match.
        for (int s = 0; s < kMaxTouches; ++s)
            if (_slots[s].active && _slots[s].hostId == ids[i]) slot = s;
        if (phase == Phase::Began) {
            if (slot >= 0) continue;  // already down
            // The lowest free slot is taken and its index becomes the touch id: fingers 77 and 90
            // get 0 and 1, and once 77 has lifted, a new finger gets 0 again.
            for (int s = 0; s < kMaxTouches && slot < 0; ++s)
                if (!_slots[s].active) slot = s;
            if (slot < 0) {
                if (!_warnedTooManyTouches)
                    eng::log("EventDispatcher: more than %d touches at once, extra ones ignored",
                             kMaxTouches);
                _warnedTooManyTouches = true;
                continue;
            }
            TouchSlot& ts = _slots[slot];
            // A count of 1 means the slot holds the only reference and the object can be reused.
            // Otherwise somebody kept the touch, and it must not turn into a different finger in
            // their hands, so the slot takes a new one.
            if (ts.touch && ts.touch->getReferenceCount() == 1) {
                ts.touch->reset();
            } else {
                if (ts.touch) ts.touch->release();
                ts.touch = Touch::create();
                ts.touch->retain();
            }
            ts.active = true;
            ts.hostId = ids[i];
        } else if (slot < 0 ||
                   std::find(f.touches.begin(), f.touches.end(), _slots[slot].touch) != f.touches.end()) {
            // Skips a finger that has no slot, and a finger listed twice in one batch, whose first
            // position counts.
            continue;
        }
        _slots[slot].touch->setTouchInfo(slot, xs[i], ys[i], height);
        f.touches.push_back(_slots[slot].touch);
    }
    if (!f.touches.empty()) {
        // Indexed by Phase, so the order here has to match that enum.
        static constexpr EventTouch::EventCode codes[] = {
            EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED,
            EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED};
        EventTouch event(codes[static_cast<int>(phase)], f.touches);
        runTouch(f, &event);
        if (phase == Phase::Ended || phase == Phase::Cancelled) {
            // Slots are freed after the listeners ran, so getActiveTouches still lists a finger
            // during its own end callback and its slot cannot be taken by a new one meanwhile.
            for (Touch* touch : f.touches) _slots[touch->getID()].active = false;
        }
    }
    endDispatch();
}

// Sends the active fingers through handleTouches as one cancelled batch at their last view
// position, rather than clearing the slots directly, because listeners holding claims have to be
// told. With no finger down the count is 0 and handleTouches returns at once.
void EventDispatcher::cancelAllTouches() {
    std::array<intptr_t, kMaxTouches> ids{};
    std::array<float, kMaxTouches> xs{}, ys{};
    int n = 0;
    for (const TouchSlot& slot : _slots) {
        if (!slot.active) continue;
        ids[n] = slot.hostId;
        xs[n] = slot.touch->getLocationInView().x;
        ys[n] = slot.touch->getLocationInView().y;
        ++n;
    }
    handleTouches(Phase::Cancelled, n, ids.data(), xs.data(), ys.data());
}

// The pointers are borrowed. A caller that keeps one has to retain it, and the slot then takes a
// new object for its next finger.
void EventDispatcher::getActiveTouches(std::vector<Touch*>& out) const {
    out.clear();
    for (const TouchSlot& slot : _slots)
        if (slot.active && slot.touch) out.push_back(slot.touch);
}

int EventDispatcher::getActiveTouchCount() const {
    int n = 0;
    for (const TouchSlot& slot : _slots) n += slot.active ? 1 : 0;
    return n;
}

}  // namespace eng
