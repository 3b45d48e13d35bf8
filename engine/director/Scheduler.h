#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;
class Ref;

// Per-frame updates and timed callbacks, driven by the Director with its
// fixed frame interval. Entries may be added and removed from inside any
// callback: additions take part from the next frame, removals stop the entry
// at once. A target is retained only while one of its callbacks runs, so it
// must unschedule itself before it dies (Node does so).
class Scheduler {
public:
    // Passed as `repeat` for a callback that fires until unscheduled.
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    using Callback = std::function<void(float dt)>;

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // target->update(dt) once a frame; lower priority first, then in the
    // order of registration. A second registration only changes nothing.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);

    // Calls `callback` every `interval` seconds (0 = every frame), first
    // after `delay` seconds when delay > 0, then `repeat` more times
    // (kRepeatForever for no end). A key already used by the target replaces
    // the old entry.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused,
                  const std::string& key);
    // Fires once, `delay` seconds from now (0 = next frame).
    void scheduleOnce(Callback callback, Ref* target, float delay, bool paused,
                      const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    bool isUpdateScheduled(const Node* target) const;

    // Drops the target's update and callbacks.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // True when the target has entries and all of them are paused.
    bool isTargetPaused(const Ref* target) const;

    // One frame: the updates, then the timers.
    void update(float dt);

    // Live entries (tests).
    std::size_t getUpdateCount() const;
    std::size_t getTimerCount() const;

private:
    struct UpdateEntry {
        Node* node;
        Ref* target;
        int priority;
        uint64_t order;
        bool paused;
        bool removed;
    };
    struct Timer {
        Ref* target;
        std::string key;
        Callback callback;
        float interval;
        float delay;
        unsigned repeat;
        unsigned timesFired;
        double elapsed;
        bool useDelay;
        bool paused;
        bool removed;
    };

    void addUpdate(const UpdateEntry& entry);
    void runTimer(Timer& timer, float dt);
    void fire(Timer& timer, float dt);
    void purge();

    std::vector<UpdateEntry> _updates;         // sorted by priority, then order
    std::vector<UpdateEntry> _pendingUpdates;  // registered while updating
    std::vector<Timer> _timers;
    std::vector<Timer> _pendingTimers;
    uint64_t _nextOrder = 1;
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace eng
