/*
 * Plays a text timeline of input into an InputMapper, so that a run can be driven without a
 * player. Each line holds a frame number, an event name and its arguments; parse turns lines into
 * events and sorts them by frame, and deliver hands over those that are due. Keys and gamepad
 * input are rebuilt as SDL events and sent through handleEvent, so they meet the same menu and
 * race rules as real ones, while touches and tilt go straight to the mapper's own calls. A script
 * has to be loaded before deliver has anything to send.
 */
#include "desktop/InputScript.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "desktop/InputMapper.h"
#include "desktop/TextNumbers.h"

namespace {

// Every character the word splitter treats as a space, so that a line of only
// such characters counts as blank and never reaches the splitter empty.
constexpr const char* kSpaces = " \t\r\f\v";

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    // Runs of spaces count as one gap and those at the ends are dropped: "  10  tilt 0.5 " gives
    // three words. A blank line gives an empty list.
    std::size_t at = line.find_first_not_of(kSpaces);
    while (at != std::string::npos) {
        std::size_t end = line.find_first_of(kSpaces, at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(kSpaces, end);
    }
    return words;
}

// A line or word as it goes into a message: a hostile file's 10 MB line is
// shown by its start and its length, not echoed whole.
std::string shown(const std::string& text) {
    // A line of 100 bytes comes out as its first 80 followed by "... (100 bytes)".
    constexpr std::size_t kShown = 80;
    if (text.size() <= kShown) return text;
    return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

// A word repeated inside the reason only when it is short; the line itself
// follows the reason anyway.
std::string quotedWord(const std::string& word) {
    return word.size() <= 32 ? " '" + word + "'" : std::string();
}

// Names must match exactly, in lower case. On false, key is left as it was.
bool keyFromName(const std::string& name, ScriptEvent::Key& key) {
    static const struct {
        const char* name;
        ScriptEvent::Key key;
    } names[] = {{"back", ScriptEvent::Key::Back},
                 {"left", ScriptEvent::Key::Left},
                 {"right", ScriptEvent::Key::Right},
                 {"up", ScriptEvent::Key::Up},
                 {"down", ScriptEvent::Key::Down},
                 {"enter", ScriptEvent::Key::Enter},
                 {"space", ScriptEvent::Key::Space}};
    for (const auto& n : names) {
        if (name == n.name) {
            key = n.key;
            return true;
        }
    }
    return false;
}

SDL_Keycode sdlKey(ScriptEvent::Key key) {
    switch (key) {
        // Escape stands for back because the mapper turns it into a press and release of the back
        // key.
        case ScriptEvent::Key::Back: return SDLK_ESCAPE;
        case ScriptEvent::Key::Left: return SDLK_LEFT;
        case ScriptEvent::Key::Right: return SDLK_RIGHT;
        case ScriptEvent::Key::Up: return SDLK_UP;
        case ScriptEvent::Key::Down: return SDLK_DOWN;
        case ScriptEvent::Key::Enter: return SDLK_RETURN;
        case ScriptEvent::Key::Space: return SDLK_SPACE;
    }
    // Reached just for a value outside the enumerators; the mapper's key switch ignores
    // SDLK_UNKNOWN.
    return SDLK_UNKNOWN;
}

// Gamepad names as SDL's own mapping strings spell them.
bool padButtonFromName(const std::string& name, int& button) {
    static const struct {
        const char* name;
        SDL_GameControllerButton button;
    } names[] = {{"a", SDL_CONTROLLER_BUTTON_A},          {"b", SDL_CONTROLLER_BUTTON_B},
                 {"x", SDL_CONTROLLER_BUTTON_X},          {"y", SDL_CONTROLLER_BUTTON_Y},
                 {"back", SDL_CONTROLLER_BUTTON_BACK},    {"start", SDL_CONTROLLER_BUTTON_START},
                 {"dpup", SDL_CONTROLLER_BUTTON_DPAD_UP}, {"dpdown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
                 {"dpleft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                 {"dpright", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    for (const auto& n : names) {
        if (name == n.name) {
            button = n.button;
            return true;
        }
    }
    return false;
}

bool padAxisFromName(const std::string& name, int& axis) {
    static const struct {
        const char* name;
        SDL_GameControllerAxis axis;
    } names[] = {{"leftx", SDL_CONTROLLER_AXIS_LEFTX},
                 {"lefty", SDL_CONTROLLER_AXIS_LEFTY},
                 {"rightx", SDL_CONTROLLER_AXIS_RIGHTX},
                 {"righty", SDL_CONTROLLER_AXIS_RIGHTY},
                 {"lefttrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
                 {"righttrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT}};
    for (const auto& n : names) {
        if (name == n.name) {
            axis = n.axis;
            return true;
        }
    }
    return false;
}

SDL_Event padButtonEvent(int button, bool down) {
    // The braces zero the whole event, so fields not set below have a known value.
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event padAxisEvent(int axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    // The cast cuts off the fraction: 0.5 * 32767 = 16383.5 becomes 16383, which the mapper reads
    // as slightly less than 0.5. A trigger scripted at 0.5 therefore stays short of kTriggerOn;
    // use a higher value to hold it.
    e.caxis.value = Sint16(std::clamp(value, -1.f, 1.f) * 32767.f);
    return e;
}

SDL_Event keyEvent(ScriptEvent::Key key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Scripted keys never count as repeats, so a key-down in menus moves the focus once, however
    // long the key stays down.
    e.key.repeat = 0;
    e.key.keysym.sym = sdlKey(key);
    return e;
}

}  // namespace

bool InputScript::loadFile(const std::string& path) {
    // Only a regular file of bounded size: a directory would read as empty,
    // /dev/zero or a FIFO as endless.
    struct stat st {};
    // The checks come before the open, since opening a FIFO could already block. A failure in this
    // method ahead of parse sets _error and leaves events from an earlier load in place.
    if (::stat(path.c_str(), &st) != 0) {
        _error = "cannot read input file '" + path + "'";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        _error = "input file '" + path + "' is not a regular file";
        return false;
    }
    if (st.st_size > kMaxFileBytes) {
        _error = "input file '" + path + "' is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _error = "cannot read input file '" + path + "'";
        return false;
    }
    // One byte more than the limit is asked for, so a full buffer proves that the file is too
    // large. A shorter file makes read hit the end, which is expected here; gcount gives the real
    // length.
    std::string text(std::size_t(kMaxFileBytes) + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    if (text.size() > std::size_t(kMaxFileBytes)) {  // grew while we read it
        _error = "input file '" + path + "' is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    return parse(text, path);
}

bool InputScript::parse(const std::string& text, const std::string& sourceName) {
    // Loading is all or nothing: the old events go first, and one bad line clears those read so
    // far. A text with no events in it is valid and gives an empty timeline.
    _events.clear();
    _next = 0;
    _error.clear();
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and comments are counted too, so the number in a message matches what an
        // editor shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(kSpaces);
        // A # starts a comment just as the first character after any spaces. Further along it is a
        // word like any other and upsets the argument count.
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptEvent event;
        std::string why;
        if (!parseLine(line, lineNumber, event, why)) {
            _error = sourceName + ":" + std::to_string(lineNumber) + ": " + why + ": '" + shown(line) + "'";
            _events.clear();
            return false;
        }
        _events.push_back(event);
    }
    // Lines may stand in any order, but events of the same frame must keep the order they were
    // written in, such as a touch-down before its touch-up. A plain sort could swap them.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::parseLine(const std::string& line, int lineNumber, ScriptEvent& out,
                            std::string& why) const {
    std::vector<std::string> w = splitWords(line);
    // On failure out may be partly filled, so the caller must drop it and use why.
    out.line = lineNumber;
    if (w.empty()) {
        why = "blank line";
        return false;
    }
    if (!TextNumbers::toInt64(w[0], out.frame) || out.frame < 0) {
        why = "frame must be a non-negative integer";
        return false;
    }
    if (w.size() < 2) {
        why = "missing event";
        return false;
    }
    const std::string& verb = w[1];
    auto wantArgs = [&](std::size_t n) {
        // The 2 stands for the frame and the event name: "5 touch-down 0 320 360" has five words,
        // so three arguments. This check has to run before w[2] and later words are read.
        if (w.size() == n + 2) return true;
        why = "'" + shown(verb) + "' takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };
    if (verb == "touch-down" || verb == "touch-move" || verb == "touch-up") {
        if (!wantArgs(3)) return false;
        out.kind = verb == "touch-down"   ? ScriptEvent::Kind::TouchDown
                   : verb == "touch-move" ? ScriptEvent::Kind::TouchMove
                                          : ScriptEvent::Kind::TouchUp;
        int64_t id = 0;
        // The id is read as 64 bits and checked before it is narrowed to int, so a huge number is
        // refused instead of wrapping round to a valid id.
        if (!TextNumbers::toInt64(w[2], id) || id < 0 || id > kMaxTouchId) {
            why = "touch id must be an integer from 0 to " + std::to_string(kMaxTouchId);
            return false;
        }
        out.touchId = int(id);
        if (!TextNumbers::toFloat(w[3], out.x) || !TextNumbers::toFloat(w[4], out.y)) {
            why = "touch position must be two finite numbers";
            return false;
        }
        return true;
    }
    if (verb == "key" || verb == "key-down" || verb == "key-up") {
        if (!wantArgs(1)) return false;
        out.kind = verb == "key"        ? ScriptEvent::Kind::Key
                   : verb == "key-down" ? ScriptEvent::Kind::KeyDown
                                        : ScriptEvent::Kind::KeyUp;
        if (!keyFromName(w[2], out.key)) {
            // The names are written out by hand here, so a key added to keyFromName needs adding
            // to this text as well. The gamepad messages below work the same way.
            why = "unknown key" + quotedWord(w[2]) + " (back, left, right, up, down, enter, space)";
            return false;
        }
        return true;
    }
    if (verb == "tilt") {
        if (!wantArgs(1)) return false;
        out.kind = ScriptEvent::Kind::Tilt;
        // Both limits are allowed values. The message spells them out, so it must change along
        // with kMaxTilt.
        if (!TextNumbers::toFloat(w[2], out.tilt) || out.tilt < -kMaxTilt || out.tilt > kMaxTilt) {
            why = "tilt must be a number from -10 to 10 (g)";
            return false;
        }
        return true;
    }
    if (verb == "pad-down" || verb == "pad-up") {
        if (!wantArgs(1)) return false;
        out.kind = verb == "pad-down" ? ScriptEvent::Kind::PadDown : ScriptEvent::Kind::PadUp;
        if (!padButtonFromName(w[2], out.pad)) {
            why = "unknown gamepad button" + quotedWord(w[2]) +
                  " (a, b, x, y, back, start, dpup, dpdown, dpleft, dpright)";
            return false;
        }
        return true;
    }
    if (verb == "pad-axis") {
        if (!wantArgs(2)) return false;
        out.kind = ScriptEvent::Kind::PadAxis;
        // The pad field holds an axis here but a button for pad-down and pad-up; the event's kind
        // tells which.
        if (!padAxisFromName(w[2], out.pad)) {
            why = "unknown gamepad axis" + quotedWord(w[2]) +
                  " (leftx, lefty, rightx, righty, lefttrigger, righttrigger)";
            return false;
        }
        if (!TextNumbers::toFloat(w[3], out.axis) || out.axis < -1.f || out.axis > 1.f) {
            why = "gamepad axis position must be a number from -1 to 1";
            return false;
        }
        return true;
    }
    why = "unknown event" + quotedWord(verb);
    return false;
}

// Events for frames that were passed over are not lost: they arrive together, in order, at the
// next call. _next moves forward only, so a call with an earlier frame sends nothing again.
void InputScript::deliver(int64_t frame, InputMapper& mapper) {
    while (_next < _events.size() && _events[_next].frame <= frame) apply(_events[_next++], mapper);
}

void InputScript::apply(const ScriptEvent& event, InputMapper& mapper) {
    using Kind = ScriptEvent::Kind;
    // Script ids start at 1 << 24 = 16777216, well above the mouse and key ids, so script touch 3
    // becomes 16777219.
    intptr_t id = InputMapper::kScriptTouchBase + event.touchId;
    switch (event.kind) {
        case Kind::TouchDown: mapper.touch(InputMapper::TouchPhase::Down, id, event.x, event.y); break;
        case Kind::TouchMove: mapper.touch(InputMapper::TouchPhase::Move, id, event.x, event.y); break;
        case Kind::TouchUp: mapper.touch(InputMapper::TouchPhase::Up, id, event.x, event.y); break;
        case Kind::Key:
            // Both halves arrive before the mapper's next update. A tap of up in a race thus sets
            // and clears its bit unseen and gives no tilt; a script needs key-down and a later
            // key-up for that.
            mapper.handleEvent(keyEvent(event.key, true));
            mapper.handleEvent(keyEvent(event.key, false));
            break;
        case Kind::KeyDown: mapper.handleEvent(keyEvent(event.key, true)); break;
        case Kind::KeyUp: mapper.handleEvent(keyEvent(event.key, false)); break;
        // The value stays until the next tilt event, though held tilt keys or a pushed stick
        // override it meanwhile.
        case Kind::Tilt: mapper.setHeldTilt(event.tilt); break;
        case Kind::PadDown: mapper.handleEvent(padButtonEvent(event.pad, true)); break;
        case Kind::PadUp: mapper.handleEvent(padButtonEvent(event.pad, false)); break;
        case Kind::PadAxis: mapper.handleEvent(padAxisEvent(event.pad, event.axis)); break;
    }
}
