#pragma once

namespace eng {

// Keys the game and the hosts know about. KEY_BACK is the phone's back key
// (Escape and Backspace on a desktop).
enum class KeyCode {
    KEY_NONE,
    KEY_BACK,
    KEY_ESCAPE,
    KEY_BACKSPACE,
    KEY_MENU,
    KEY_ENTER,
    KEY_SPACE,
    KEY_TAB,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_A,
    KEY_D,
    KEY_S,
    KEY_W,
    KEY_P,
    KEY_R,
    KEY_F11,
};

}  // namespace eng
