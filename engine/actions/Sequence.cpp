/*
 * Plays actions back to back on one timeline. createWithList stores each action with the running
 * total of durations; update turns progress into seconds, finishes the actions whose end is
 * reached and gives the current one its local progress. _next and _nextStarted form the cursor: an
 * action is started only when its turn comes, so it reads the target as the earlier ones left it.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Progress arrives as a float share of the whole; boundaries within this
// many seconds count as reached.
constexpr double kBoundaryEpsilon = 1e-4;
}  // namespace

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    auto* seq = new Sequence();
    double total = 0.0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            if (i + 1 < actions.size()) log("Sequence: actions after a null ignored");
            break;
        }
        seq->_actions.emplace_back(actions[i]);
        total += double(actions[i]->getDuration());
        // Durations 1, 0 and 2 give ends 1, 1 and 3; an instant action shares its end with the one
        // before.
        seq->_ends.push_back(total);
    }
    seq->initWithDuration(float(total));
    seq->autorelease();
    return seq;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (const auto& a : _actions) copies.push_back(a->clone());
    return createWithList(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            noReverse("Sequence (an action in it)");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createWithList(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _next = 0;
    _nextStarted = false;
}

void Sequence::stop() {
    // Only the action at the cursor can be running; earlier ones were stopped as they finished.
    if (_next < _actions.size() && _nextStarted) _actions[_next]->stop();
    _nextStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_target) return;
    const bool atEnd = t >= 1.f;
    const double now = double(t) * double(_duration);

    // Finish every action that ends by now, in order.
    while (_next < _actions.size() && (atEnd || _ends[_next] <= now + kBoundaryEpsilon)) {
        FiniteTimeAction* a = _actions[_next].get();
        // An action that begins and ends within one call, such as an instant one, has not been
        // started yet.
        if (!_nextStarted) a->startWithTarget(_target);
        // The cursor moves on before update runs, so a stop triggered from inside it does not stop
        // this action as well; the loop does that itself.
        _nextStarted = false;
        ++_next;
        a->update(1.f);
        a->stop();
        // An instant action may have stopped this sequence (stopAllActions,
        // removal of the target): nothing more may run.
        if (!_target) return;
    }
    if (_next >= _actions.size()) return;

    FiniteTimeAction* a = _actions[_next].get();
    if (!_nextStarted) {
        a->startWithTarget(_target);
        _nextStarted = true;
    }
    // With ends 1 and 3, now 1.5 falls in the second action: (1.5 - 1) / 2 gives 0.25.
    double begin = _next > 0 ? _ends[_next - 1] : 0.0;
    double d = double(a->getDuration());
    float local = d > 0.0 ? float(std::clamp((now - begin) / d, 0.0, 1.0)) : 1.f;
    a->update(local);
}

}  // namespace eng
