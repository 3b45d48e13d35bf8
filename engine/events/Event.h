#pragma once

namespace eng {

class Node;

// Base of everything the dispatcher hands to listeners. Events live on the
// dispatcher's stack for the length of one dispatch; do not keep them.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // Listeners after the current one do not hear this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (null for fixed-priority ones).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace eng
