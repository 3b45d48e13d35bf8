#pragma once
#include "engine/events/Event.h"
#include "engine/events/KeyCode.h"

namespace eng {

// A key going down or up.
class EventKeyboard : public Event {
public:
    // So both eng::KeyCode::KEY_BACK and EventKeyboard::KeyCode::KEY_BACK work.
    using KeyCode = eng::KeyCode;

    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), _key(key), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

}  // namespace eng
