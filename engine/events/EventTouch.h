#pragma once
#include <vector>

#include "engine/events/Event.h"

namespace eng {

class Touch;

// A phase of one or more touches that changed together.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, const std::vector<Touch*>& touches)
        : Event(Type::TOUCH), _code(code), _touches(touches) {}
    // The event keeps a reference to the list: it must outlive the event.
    EventTouch(EventCode code, std::vector<Touch*>&& touches) = delete;

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    const std::vector<Touch*>& _touches;
};

}  // namespace eng
