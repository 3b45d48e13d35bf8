#pragma once
#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace eng {

class Event;
class Touch;

// Hears touches one at a time. onTouchBegan returns true to claim the touch:
// only the claimer then hears its moves, end or cancel. With swallowing on,
// a claimed touch is not shown to the listeners below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    bool hasClaimed(const Touch* touch) const;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne();

    bool _swallow = false;
    std::vector<Touch*> _claimed;  // not retained: the dispatcher drops them when touches end
};

}  // namespace eng
