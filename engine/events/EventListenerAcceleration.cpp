/*
 * Creates accelerometer listeners with their callback already moved in; they come back
 * autoreleased, so registering one, which retains it, keeps it alive.
 */
#include "engine/events/EventListenerAcceleration.h"

#include <utility>

namespace eng {

EventListenerAcceleration::EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}

EventListenerAcceleration* EventListenerAcceleration::create(
    std::function<void(Acceleration*, Event*)> callback) {
    auto* listener = new EventListenerAcceleration;
    listener->onAccelerationEvent = std::move(callback);
    listener->autorelease();
    return listener;
}

}  // namespace eng
