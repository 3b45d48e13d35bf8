#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Steps the running actions once a frame, target by target in the order the
// targets got their first action, and each target's actions in the order
// they were run. Actions are retained while they run. Actions may be added
// and removed from inside any action or callback: a removed one stops at
// once, an added one takes its first step next frame. A target is retained
// only while its actions step; a node drops its actions when it is cleaned
// up or destroyed.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once (startWithTarget) and keeps it
    // until it is done. paused: the target's actions do not step yet.
    void addAction(Action* action, Node* target, bool paused);

    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();

    // The first running action of the target with that tag, or nullptr.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // retained; null = removed, awaiting purge
        bool paused = false;
        bool dead = false;
    };

    Element* find(const Node* target) const;
    void dropAt(Element& element, std::size_t index);
    void purge();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    // Actions removed while updating; released once the frame's stepping is
    // over, because one of them may be the action on the call stack.
    std::vector<Action*> _released;
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace eng
