/*
 * Creates autoreleased listeners typed to hear a phase's touches together; all four callbacks
 * start empty.
 */
#include "engine/events/EventListenerTouchAllAtOnce.h"

namespace eng {

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce;
    listener->autorelease();
    return listener;
}

}  // namespace eng
