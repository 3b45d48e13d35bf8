#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/events/Acceleration.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace eng {

class Event;
class EventTouch;
class Node;
class Touch;

// Hands input to listeners. Order of hearing: fixed-priority listeners with a
// negative priority (lowest first), then listeners attached to nodes of the
// running scene in reverse draw order (what is drawn on top hears first), then
// fixed-priority listeners with a positive priority. Only listeners of nodes
// that are in the running scene, running and not paused hear. Listeners may
// add or remove listeners (and nodes) while an event is being dispatched:
// removed ones stop hearing at once, added ones hear from the next event.
//
// The Director owns one (Director::getInstance()->getEventDispatcher()).
class EventDispatcher {
public:
    static constexpr int kMaxTouches = 10;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers the listener for a node; the dispatcher retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers a listener for no node; priority 0 is the scene graph's and is
    // taken as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    // Node cleanup and destruction call this; `recursive` covers the children.
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    // A disabled dispatcher drops every event.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Sends an event built by the caller (touch events run the claim and
    // swallow rules over the event's touches).
    void dispatchEvent(Event* event);

    // Host entry points. Touch ids are the host's own (any value); points are
    // in view coordinates (origin top-left). A second down of an id already
    // down, and moves or ups of unknown ids, are ignored; at most kMaxTouches
    // touches are down at once.
    void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);
    // Cancels every touch that is down (the app going to the background).
    void cancelAllTouches();
    int getActiveTouchCount() const;
    // The touches that are down now, for a listener that arrives while they
    // are held (a race starting under a finger).
    void getActiveTouches(std::vector<Touch*>& out) const;

    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    // Dropped unless Device::isAccelerometerEnabled().
    void dispatchAcceleration(const Acceleration& acceleration);

    // Registered listeners (for tests and leak checks).
    std::size_t getListenerCount() const;

private:
    struct Entry;
    struct Frame;
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct TouchSlot {
        intptr_t hostId = 0;
        bool active = false;
        Touch* touch = nullptr;  // retained; reused when nobody else holds it
    };

    void add(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    void forTarget(Node* target, bool recursive, int action);
    void collect(EventListener::Type type, std::vector<Entry>& out);
    void walk(Node* node, std::vector<Entry>& out, int& order);
    Frame& beginDispatch();
    void endDispatch();
    void purge();
    void releaseAll(std::vector<EventListener*>& listeners);

    static bool hears(const EventListener* listener);
    void runTouch(Frame& frame, EventTouch* event);
    void dispatchKeyboard(Event* event);
    void dispatchAccelerationEvent(Event* event);
    void handleTouches(Phase phase, int count, const intptr_t ids[], const float xs[],
                       const float ys[]);
    float viewHeight() const;

    bool _enabled = true;
    int _depth = 0;
    bool _dirty = false;
    uint64_t _nextSequence = 1;
    std::vector<EventListener*> _listeners;  // registered, retained
    std::vector<EventListener*> _toAdd;      // added during a dispatch, retained
    std::vector<EventListener*> _releaseBuffer;
    std::vector<EventListener*> _byNode;     // scratch of collect()
    std::vector<std::unique_ptr<Frame>> _frames;  // one per nesting depth
    std::array<TouchSlot, kMaxTouches> _slots{};
    bool _warnedTooManyTouches = false;
};

}  // namespace eng
