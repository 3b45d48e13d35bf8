/*
 * Keeps one live element per target, found through a map, and steps the elements by index in
 * update(). Removal has two stages: dropAt() nulls the slot and queues the action, then purge()
 * erases null slots and finished elements and releases the queue. While _updating is set the
 * removal methods leave purge() to the end of update(), so indexes and element pointers in use on
 * the call stack stay valid. Code that walks an actions list must therefore expect null entries.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::ActionManager() {
    _elements.reserve(64);
    _released.reserve(32);
}

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    Element* e = find(target);
    // A removed action leaves a null slot, so it can be added again in the same frame and gets a
    // new slot at the end.
    if (e && std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        log("ActionManager: action already running on this target, ignored");
        return;
    }
    if (!e) {
        _elements.push_back(std::make_unique<Element>());
        e = _elements.back().get();
        e->target = target;
        e->actions.reserve(4);
        _byTarget[target] = e;
    }
    // The flag belongs to the whole target: adding an action with paused false also resumes the
    // actions already there.
    e->paused = paused;
    action->retain();
    e->actions.push_back(action);
    // Started last, when the action is retained and listed, so code called from here can already
    // find or remove it.
    action->startWithTarget(target);
}

// Empties a slot without moving the others, so loops by index go on undisturbed. A slot that is
// already null is left alone, which keeps one release for each retain in addAction(). stop() is
// not called here; update() calls it for actions that finish.
void ActionManager::dropAt(Element& e, std::size_t index) {
    Action* a = e.actions[index];
    if (!a) return;
    e.actions[index] = nullptr;
    a->setTarget(nullptr);
    _dirty = true;
    // Released in purge(): releasing can free nodes whose destructors come
    // back here while we still walk this element.
    _released.push_back(a);
}

// Searches by pointer through all targets and drops the first match only.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : _elements) {
        for (std::size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] == action) {
                dropAt(*e, i);
                if (!_updating) purge();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            dropAt(*e, i);
            break;
        }
    }
    if (!_updating) purge();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) dropAt(*e, i);
    if (!_updating) purge();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) dropAt(*e, i);
    // The target may be on its way out; never touch it again.
    e->dead = true;
    e->target = nullptr;
    // With the key gone, an addAction() for the same target during update() builds a new element,
    // while the dead one waits for purge().
    _byTarget.erase(target);
    _dirty = true;
    if (!_updating) purge();
}

// Each call erases its own key from the map, which moves the loop on; begin() must be read afresh
// every time.
void ActionManager::removeAllActions() {
    while (!_byTarget.empty()) removeAllActionsFromTarget(_byTarget.begin()->first);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    // Counts non-null slots, so actions awaiting purge() are left out.
    return std::size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& e : _elements) {
        if (e->dead) continue;
        n += std::size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
    }
    return n;
}

// The pause lives in the element, so this does nothing for a target without actions.
void ActionManager::pauseTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    // An action that calls update() from its own step is ignored here, so nothing steps twice in a
    // frame.
    if (_updating) return;
    _updating = true;
    // Elements and actions added during the loop wait for the next frame.
    const std::size_t elementCount = _elements.size();
    for (std::size_t i = 0; i < elementCount; ++i) {
        // Adding a target may reallocate _elements, but the Element itself stays where it is on
        // the heap, so this pointer holds for the whole pass.
        Element* e = _elements[i].get();
        if (e->dead || e->paused) continue;
        Node* target = e->target;
        // Keeps the node alive even if one of its own actions removes it from the scene.
        target->retain();
        const std::size_t actionCount = e->actions.size();
        // The flags are checked again before each action, since the one before may have paused the
        // target or removed everything. With actions A, B and C, if B finishes at k = 1 its slot
        // becomes null and C still steps at k = 2.
        for (std::size_t k = 0; k < actionCount && !e->dead && !e->paused; ++k) {
            Action* a = e->actions[k];
            if (!a) continue;
            a->step(dt);
            // The step may have removed this very action; its slot is then null and stop() is
            // skipped.
            if (e->actions[k] == a && a->isDone()) {
                a->stop();
                dropAt(*e, k);
            }
        }
        // This may destroy the node; with _updating still set, removals from its destructor only
        // mark the element.
        target->release();
    }
    // Cleared before purge(), so that removals made by destructors in there are purged at once
    // instead of waiting a frame.
    _updating = false;
    purge();
}

void ActionManager::purge() {
    if (_dirty) {
        _dirty = false;
        for (auto& e : _elements) {
            e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
            // A target whose last action is gone loses its element, and its paused flag with it.
            // Dead elements are skipped because their key was erased earlier and the target may
            // have a new element by now.
            if (e->actions.empty() && !e->dead) {
                _byTarget.erase(e->target);
                e->dead = true;
            }
        }
        _elements.erase(std::remove_if(_elements.begin(), _elements.end(),
                                       [](const std::unique_ptr<Element>& e) { return e->dead; }),
                        _elements.end());
    }
    // Releasing may free nodes whose destructors remove more actions.
    while (!_released.empty()) {
        Action* a = _released.back();
        // Taken off the list before the release, because a destructor may re-enter purge() and
        // drain the same list.
        _released.pop_back();
        a->release();
    }
}

}  // namespace eng
