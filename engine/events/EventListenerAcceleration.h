#pragma once
#include <functional>

#include "engine/events/Acceleration.h"
#include "engine/events/EventListener.h"

namespace eng {

class Event;

// Hears accelerometer samples (only while the device accelerometer is on).
class EventListenerAcceleration : public EventListener {
public:
    static EventListenerAcceleration* create(std::function<void(Acceleration*, Event*)> callback);

    std::function<void(Acceleration*, Event*)> onAccelerationEvent;

private:
    EventListenerAcceleration();
};

}  // namespace eng
