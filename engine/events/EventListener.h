#pragma once
#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {

class Node;
class EventDispatcher;

// Base of the listeners. A listener is registered with the dispatcher either
// for a node (heard in the order the scene is drawn, topmost first) or with a
// fixed priority. The dispatcher retains it while registered; the node is not
// retained (the node removes its listeners when it is cleaned up).
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, ACCELERATION };

    Type getType() const { return _type; }

    // A disabled listener hears nothing but stays registered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Set by the dispatcher through pause/resumeEventListenersForTarget.
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    // The node it was added for; null for fixed-priority listeners.
    Node* getAssociatedNode() const { return _node; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    uint64_t _sequence = 0;  // registration order, breaks ties
};

}  // namespace eng
