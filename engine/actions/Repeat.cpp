/*
 * Plays one inner action several times by mapping its own progress onto rounds. startWithTarget
 * starts the first round; update finishes every round that is due, restarting the inner action in
 * between, then hands it the fraction of the current round. _done counts the finished rounds.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

namespace {
// In rounds: progress arrives as a float share of the whole.
constexpr double kRoundEpsilon = 1e-4;
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: null action");
        return nullptr;
    }
    auto* r = new Repeat();
    r->_inner.reset(action);
    r->_times = times;
    r->initWithDuration(action->getDuration() * float(times));
    r->autorelease();
    return r;
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    if (!r) {
        noReverse("Repeat (its action)");
        return nullptr;
    }
    return create(r, _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _done = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_done < _times) _inner->stop();
    // Marks all rounds finished, so a second stop does not reach the inner action again.
    _done = _times;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target || _times == 0) return;
    const bool atEnd = t >= 1.f;
    const double rounds = double(t) * double(_times);
    // With 4 rounds and t 0.6, rounds is 2.4: two rounds get finished and the third is given 0.4.
    // atEnd finishes whatever is left without relying on the product.
    while (_done < _times && (atEnd || rounds + kRoundEpsilon >= double(_done + 1))) {
        _inner->update(1.f);
        _inner->stop();
        ++_done;
        // The inner action's last update may have stopped this one; no further round may start
        // then.
        if (!_target) return;
        if (_done < _times) _inner->startWithTarget(_target);
    }
    if (_done < _times) _inner->update(float(std::clamp(rounds - double(_done), 0.0, 1.0)));
}

}  // namespace eng
