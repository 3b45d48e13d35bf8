#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Ref;

// Named notifications posted synchronously to the observers, in the order they
// registered. An observer may remove itself or others, or add observers, from
// inside a callback: removed ones are not called afterwards, added ones only
// hear the next post.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* sender)>;

    static NotificationCenter* getInstance();

    // A non-null senderFilter only lets posts from that sender through. A
    // second registration of the same target and name is ignored.
    void addObserver(void* target, const std::string& name, Callback callback,
                     Ref* senderFilter = nullptr);
    void removeObserver(void* target, const std::string& name);
    void removeAllObservers(void* target);
    void postNotification(const std::string& name, Ref* sender = nullptr);

    // Called once per post, before the observers (the host's --trace).
    void setPostHook(std::function<void(const std::string& name)> hook);

    std::size_t observerCount(const std::string& name) const;
    void resetForTests();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    struct Observer {
        void* target = nullptr;
        std::string name;
        Callback callback;
        Ref* senderFilter = nullptr;
        bool removed = false;
    };
    void compact();

    // Heap cells keep an observer's callback in place while it runs, even if
    // it adds observers and the vector grows.
    std::vector<std::unique_ptr<Observer>> _observers;
    std::function<void(const std::string&)> _postHook;
    int _postDepth = 0;
    bool _needsCompact = false;
};

}  // namespace eng
