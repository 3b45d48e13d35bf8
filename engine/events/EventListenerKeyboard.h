/*
 * Lets a caller hear keys by assigning callbacks to a listener and registering it.
 */
#pragma once
#include <functional>

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace eng {

class Event;

// Hears keys going down and up.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    // Private, so outside code gets instances through create(), already autoreleased.
    EventListenerKeyboard();
};

}  // namespace eng
