#pragma once
#include "engine/base/Ref.h"

namespace eng {

class Node;

// Something that changes a node over time. The ActionManager starts it with
// startWithTarget, steps it once a frame with the frame time and stops it
// when isDone. update(t) receives the progress, 0 at the start and 1 at the
// end (eases may go beyond either).
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Autoreleased copy in its start state.
    virtual Action* clone() const = 0;
    // Autoreleased action that undoes this one, or nullptr (logged) for
    // actions without one.
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Ends the action; the target is forgotten.
    virtual void stop();
    virtual void step(float dt) {}
    virtual void update(float t) {}

    Node* getTarget() const { return _target; }
    // Cleared by the ActionManager when it drops a running action, so a
    // composite stepping sub-actions can tell it was cut short.
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    // Logs that this action has no reverse and returns nullptr.
    static Action* noReverse(const char* name);

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace eng
