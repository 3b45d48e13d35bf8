#pragma once
#include <cstdint>

// One line of an --input timeline.
struct ScriptEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, Key, KeyDown, KeyUp, Tilt, PadDown, PadUp, PadAxis };
    enum class Key { Back, Left, Right, Up, Down, Enter, Space };

    int64_t frame = 0;  // delivered before this frame runs; frames count from 0
    Kind kind = Kind::Key;
    int touchId = 0;
    float x = 0.f, y = 0.f;  // view coordinates (origin top-left), points
    Key key = Key::Back;
    float tilt = 0.f;        // accelerometer x, g
    int pad = 0;             // gamepad button or axis, as SDL numbers them
    float axis = 0.f;        // gamepad axis position, -1 to 1
    int line = 0;            // in the file, for messages
};
