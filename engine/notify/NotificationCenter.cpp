/*
 * Delivers named posts to registered callbacks in a plain loop over one list. Removal during a
 * post just marks the entry, and the entry is erased once no post is running. The depth counter
 * makes this work for nested posts, where a callback posts again. Targets and sender filters are
 * raw pointers compared by address, so an observer must be removed before its target goes away.
 */
#include "engine/notify/NotificationCenter.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(void* target, const std::string& name, Callback callback,
                                     Ref* senderFilter) {
    if (!callback) {
        eng::log("notify: observer of '%s' without a callback ignored", name.c_str());
        return;
    }
    // The filter is not part of the comparison: registering again with another filter keeps the
    // first callback and filter. Entries marked removed are skipped, so a callback can remove its
    // target and register it again at once.
    for (const auto& o : _observers) {
        if (!o->removed && o->target == target && o->name == name) return;
    }
    auto observer = std::make_unique<Observer>();
    observer->target = target;
    observer->name = name;
    observer->callback = std::move(callback);
    observer->senderFilter = senderFilter;
    _observers.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (auto& o : _observers) {
        if (!o->removed && o->target == target && o->name == name) {
            o->removed = true;
            _needsCompact = true;
        }
    }
    compact();
}

void NotificationCenter::removeAllObservers(void* target) {
    for (auto& o : _observers) {
        if (!o->removed && o->target == target) {
            o->removed = true;
            _needsCompact = true;
        }
    }
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* sender) {
    // The hook runs before the count is taken, so an observer it adds hears this same post.
    if (_postHook) _postHook(name);
    ++_postDepth;
    // Observers added by a callback land past `count` and wait for the next post.
    const std::size_t count = _observers.size();
    for (std::size_t i = 0; i < count && i < _observers.size(); ++i) {
        Observer& o = *_observers[i];
        if (o.removed || o.name != name) continue;
        if (o.senderFilter && o.senderFilter != sender) continue;
        o.callback(sender);
    }
    // A nested post drops the depth from 2 to 1 and erases nothing; the outermost one reaches 0
    // and cleans up.
    --_postDepth;
    compact();
}

void NotificationCenter::setPostHook(std::function<void(const std::string&)> hook) {
    _postHook = std::move(hook);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(_observers.begin(), _observers.end(), [&](const auto& o) {
        return !o->removed && o->name == name;
    }));
}

void NotificationCenter::resetForTests() {
    // Marking instead of clearing the list keeps this usable from inside a callback.
    for (auto& o : _observers) o->removed = true;
    _needsCompact = true;
    _postHook = nullptr;
    compact();
}

// Removed observers stay in place while any post runs, so the running loop's
// indices and the callback being executed stay valid.
void NotificationCenter::compact() {
    if (_postDepth > 0 || !_needsCompact) return;
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(),
                                    [](const auto& o) { return o->removed; }),
                     _observers.end());
    _needsCompact = false;
}

}  // namespace eng
