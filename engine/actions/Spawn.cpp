/*
 * Runs several actions on one shared clock. startWithTarget starts them all, and update gives each
 * its own progress from the seconds elapsed, stopping it once its duration is reached. _finished
 * holds a flag per action: a flagged one is neither updated nor stopped again until the next start
 * clears the flags.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

namespace {
// In seconds: absorbs the rounding of progress that arrives as a float.
constexpr double kEndEpsilon = 1e-4;
}

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float longest = 0.f;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            if (i + 1 < actions.size()) log("Spawn: actions after a null ignored");
            break;
        }
        spawn->_actions.emplace_back(actions[i]);
        longest = std::max(longest, actions[i]->getDuration());
    }
    // Sized from the stored actions, not from the list, which a null may have cut short.
    spawn->_finished.assign(spawn->_actions.size(), 0);
    spawn->initWithDuration(longest);
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (const auto& a : _actions) copies.push_back(a->clone());
    return createWithList(copies);
}

// Order is kept, as all actions start together; a single one without a reverse makes the whole
// reverse fail.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (const auto& a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) {
            noReverse("Spawn (an action in it)");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createWithList(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), 0);
    for (auto& a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    std::fill(_finished.begin(), _finished.end(), 1);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target) return;
    const bool atEnd = t >= 1.f;
    const double now = double(t) * double(_duration);
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i].get();
        double d = double(a->getDuration());
        // In a 4-second spawn, t 0.5 is 2 seconds: a 2-second action ends with 1 while a 4-second
        // one gets 0.5. Zero-length actions end on the first update and never reach the division.
        bool ends = atEnd || d <= 0.0 || now + kEndEpsilon >= d;
        float local = ends ? 1.f : float(std::clamp(now / d, 0.0, 1.0));
        a->update(local);
        // If the update stopped this spawn, stop() has already stopped this action too, since its
        // flag was still 0.
        if (!_target) return;
        if (ends) {
            _finished[i] = 1;
            a->stop();
        }
    }
}

}  // namespace eng
