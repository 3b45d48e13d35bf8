/*
 * Runs per-frame updates in priority order and then timers, each timer adding up frame times until
 * it is due. The rule that holds it together is that the main lists are not resized while update()
 * walks them: removals only set a flag and additions go to the pending lists. purge() applies both
 * when the walk ends, or at once when a removal is made outside a walk. Lookups therefore search
 * the main and pending lists and skip flagged entries.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// Timers compare accumulated frame times against their delay; a frame-sum
// that lands a hair short of the delay still counts as reaching it.
constexpr double kTimeEpsilon = 1e-6;

// Negative, infinite and NaN times become 0, which as an interval means every frame and as a delay
// means none.
float sanitizeSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.f) return seconds;
    log("Scheduler: %s %g is not a usable time, using 0", what, double(seconds));
    return 0.f;
}
}  // namespace

Scheduler::Scheduler() {
    _updates.reserve(64);
    _pendingUpdates.reserve(16);
    _timers.reserve(64);
    _pendingTimers.reserve(16);
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    if (isUpdateScheduled(target)) return;
    // The target is stored twice: as a Node to call update on, and as a Ref to retain and to match
    // in the per-target calls.
    UpdateEntry e{target, target, priority, _nextOrder++, paused, false};
    if (_updating)
        _pendingUpdates.push_back(e);
    else
        addUpdate(e);
}

void Scheduler::addUpdate(const UpdateEntry& entry) {
    auto before = [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    };
    // upper_bound puts the entry behind those of equal priority registered earlier: with
    // priorities 0 and 10 present, a new 0 lands between them.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), entry, before);
    _updates.insert(at, entry);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&_updates, &_pendingUpdates}) {
        for (UpdateEntry& e : *list) {
            if (e.node == target && !e.removed) {
                // Flagged rather than erased, because this may be called from a node's update
                // while update() is iterating over the list.
                e.removed = true;
                _dirty = true;
            }
        }
    }
    if (!_updating) purge();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto* list : {&_updates, &_pendingUpdates})
        for (const UpdateEntry& e : *list)
            if (e.node == target && !e.removed) return true;
    return false;
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) {
        log("Scheduler: empty callback for key \"%s\" ignored", key.c_str());
        return;
    }
    // Replaces an entry with the same key. Inside update() the old one stays flagged in its list
    // beside the new pending one until the purge.
    unschedule(key, target);
    Timer t;
    t.target = target;
    t.key = key;
    t.callback = std::move(callback);
    t.interval = sanitizeSeconds(interval, "interval");
    t.delay = sanitizeSeconds(delay, "delay");
    // Counts the firings after the first: repeat 2 gives three calls, repeat 0 gives one.
    t.repeat = repeat;
    t.timesFired = 0;
    t.elapsed = 0.0;
    t.useDelay = t.delay > 0.f;
    t.paused = paused;
    t.removed = false;
    if (_updating)
        _pendingTimers.push_back(std::move(t));
    else
        _timers.push_back(std::move(t));
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, Ref* target, float delay, bool paused,
                             const std::string& key) {
    schedule(std::move(callback), target, 0.f, 0, delay, paused, key);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    for (auto* list : {&_timers, &_pendingTimers}) {
        for (Timer& t : *list) {
            if (t.target == target && !t.removed && t.key == key) {
                t.removed = true;
                _dirty = true;
            }
        }
    }
    if (!_updating) purge();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    for (const auto* list : {&_timers, &_pendingTimers})
        for (const Timer& t : *list)
            if (t.target == target && !t.removed && t.key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    // Timers may be registered with a null target; those are reached by key or by unscheduleAll,
    // not here.
    if (!target) return;
    for (auto* list : {&_updates, &_pendingUpdates}) {
        for (UpdateEntry& e : *list) {
            if (e.target == target && !e.removed) {
                e.removed = true;
                _dirty = true;
            }
        }
    }
    for (auto* list : {&_timers, &_pendingTimers}) {
        for (Timer& t : *list) {
            if (t.target == target && !t.removed) {
                t.removed = true;
                _dirty = true;
            }
        }
    }
    if (!_updating) purge();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (UpdateEntry& e : *list) e.removed = true;
    for (auto* list : {&_timers, &_pendingTimers})
        for (Timer& t : *list) t.removed = true;
    _dirty = true;
    if (!_updating) purge();
}

// Paused timers are skipped by update(), so their elapsed time freezes and continues from the same
// value after resumeTarget.
void Scheduler::pauseTarget(Ref* target) {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (UpdateEntry& e : *list)
            if (e.target == target) e.paused = true;
    for (auto* list : {&_timers, &_pendingTimers})
        for (Timer& t : *list)
            if (t.target == target) t.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (UpdateEntry& e : *list)
            if (e.target == target) e.paused = false;
    for (auto* list : {&_timers, &_pendingTimers})
        for (Timer& t : *list)
            if (t.target == target) t.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    bool any = false;
    for (const auto* list : {&_updates, &_pendingUpdates}) {
        for (const UpdateEntry& e : *list) {
            if (e.target != target || e.removed) continue;
            if (!e.paused) return false;
            any = true;
        }
    }
    for (const auto* list : {&_timers, &_pendingTimers}) {
        for (const Timer& t : *list) {
            if (t.target != target || t.removed) continue;
            if (!t.paused) return false;
            any = true;
        }
    }
    return any;
}

void Scheduler::update(float dt) {
    if (_updating) return;  // a callback drove the scheduler again; ignore
    _updating = true;

    // Index loops: callbacks may flag entries as removed but never move them.
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry& e = _updates[i];
        if (e.removed || e.paused) continue;
        Node* node = e.node;
        Ref* target = e.target;
        // The update may unschedule its node and drop the last other reference to it; this one
        // keeps the object alive until the call returns.
        target->retain();
        node->update(dt);
        target->release();
    }

    for (std::size_t i = 0; i < _timers.size(); ++i) {
        if (!_timers[i].removed && !_timers[i].paused) runTimer(_timers[i], dt);
    }

    _updating = false;
    purge();
}

void Scheduler::runTimer(Timer& t, float dt) {
    t.elapsed += double(dt);
    if (t.useDelay) {
        if (t.elapsed + kTimeEpsilon < double(t.delay)) return;
        // Example: with a delay of 0.25 and frames of 0.1, the third frame fires with 0.3 as the
        // callback's dt and carries 0.05 over towards the interval.
        float firedAfter = float(t.elapsed);
        t.elapsed = std::max(0.0, t.elapsed - double(t.delay));
        t.useDelay = false;
        fire(t, firedAfter);
        return;
    }
    // An interval of 0 fires once per update and passes the whole elapsed time, which includes any
    // remainder left by the delay.
    if (t.interval <= 0.f) {
        float firedAfter = float(t.elapsed);
        t.elapsed = 0.0;
        fire(t, firedAfter);
        return;
    }
    // Catch up when a frame is longer than the interval.
    while (!t.removed && !t.paused && t.elapsed + kTimeEpsilon >= double(t.interval)) {
        // Subtracting keeps the remainder: interval 0.1 with a frame of 0.25 fires twice and
        // leaves 0.05. The clamp covers a firing allowed by the epsilon, where the difference is
        // slightly below zero.
        t.elapsed = std::max(0.0, t.elapsed - double(t.interval));
        // The callback may remove or pause this timer, which the loop condition checks before
        // firing again.
        fire(t, t.interval);
    }
}

void Scheduler::fire(Timer& t, float dt) {
    ++t.timesFired;
    bool last = t.repeat != kRepeatForever && t.timesFired > t.repeat;
    // Flag first: a one-shot that reschedules its own key must not be
    // dropped by the flag afterwards.
    if (last) {
        t.removed = true;
        _dirty = true;
    }
    Ref* target = t.target;
    if (target) target->retain();
    t.callback(dt);
    if (target) target->release();
}

void Scheduler::purge() {
    if (_dirty) {
        _dirty = false;
        // remove_if keeps the order of the survivors, so _updates stays sorted without another
        // sort.
        _updates.erase(std::remove_if(_updates.begin(), _updates.end(),
                                      [](const UpdateEntry& e) { return e.removed; }),
                       _updates.end());
        _timers.erase(std::remove_if(_timers.begin(), _timers.end(),
                                     [](const Timer& t) { return t.removed; }),
                      _timers.end());
    }
    // Pending entries are merged after the sweep; one that was unscheduled again in the same frame
    // is dropped without having run.
    for (const UpdateEntry& e : _pendingUpdates)
        if (!e.removed) addUpdate(e);
    _pendingUpdates.clear();
    for (Timer& t : _pendingTimers)
        if (!t.removed) _timers.push_back(std::move(t));
    _pendingTimers.clear();
}

std::size_t Scheduler::getUpdateCount() const {
    std::size_t n = 0;
    for (const auto* list : {&_updates, &_pendingUpdates})
        for (const UpdateEntry& e : *list) n += e.removed ? 0 : 1;
    return n;
}

std::size_t Scheduler::getTimerCount() const {
    std::size_t n = 0;
    for (const auto* list : {&_timers, &_pendingTimers})
        for (const Timer& t : *list) n += t.removed ? 0 : 1;
    return n;
}

}  // namespace eng
