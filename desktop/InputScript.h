#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/ScriptEvent.h"

class InputMapper;

// A replayable timeline of input, one event a line:
//   <frame> touch-down|touch-move|touch-up <id> <x> <y>
//   <frame> key|key-down|key-up back|left|right|up|down
//   <frame> tilt <x>
//   <frame> pad-down|pad-up a|b|x|y|back|start|dpup|dpdown|dpleft|dpright
//   <frame> pad-axis leftx|lefty|rightx|righty|lefttrigger|righttrigger <-1..1>
// Blank lines and lines starting with '#' are skipped. The events reach the
// game through the InputMapper, as real keys, touches and gamepads do.
class InputScript {
public:
    static constexpr int kMaxTouchId = 1000;
    static constexpr float kMaxTilt = 10.f;  // g
    static constexpr long long kMaxFileBytes = 16ll << 20;  // hours of input at 60 frames a second

    // False on the first malformed line; error() names the line.
    bool parse(const std::string& text, const std::string& sourceName = "input");
    bool loadFile(const std::string& path);
    const std::string& error() const { return _error; }
    const std::vector<ScriptEvent>& events() const { return _events; }

    // Delivers every event due at or before `frame` that was not delivered yet.
    void deliver(int64_t frame, InputMapper& mapper);
    bool finished() const { return _next >= _events.size(); }

private:
    bool parseLine(const std::string& line, int lineNumber, ScriptEvent& out, std::string& why) const;
    static void apply(const ScriptEvent& event, InputMapper& mapper);

    std::vector<ScriptEvent> _events;  // in frame order, file order within a frame
    std::size_t _next = 0;
    std::string _error;
};
