/*
 * Creates autoreleased keyboard listeners whose two callbacks start empty, for the caller to
 * assign afterwards.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace eng {

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard;
    listener->autorelease();
    return listener;
}

}  // namespace eng
