/*
 * Turns SDL events into what a phone game expects: touches, a back key, accelerometer samples and
 * background/foreground calls. handleEvent sorts events as they come. Most device state is kept as
 * bit masks, so that several keys or buttons can hold one race control together, while menus()
 * decides at press time whether a direction, confirm or pad control steers the focus or the race.
 * update must run once per frame, because tilt, focus repeats and the hand-over of keys held in a
 * menu happen there and not in the events. Loss of focus or minimizing drops the held state, since
 * the matching releases will not arrive.
 */
#include "desktop/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Application.h"
#include "engine/events/Acceleration.h"
#include "engine/events/TextInput.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "engine/ui/FocusNavigator.h"

InputMapper::InputMapper(eng::EventDispatcher& dispatcher) : _dispatcher(dispatcher) {}

InputMapper::~InputMapper() = default;

// A width or height of zero or less is ignored and the last good size stays. The same guard in
// setWindowSize matters more, because toViewX and toViewY divide by that size.
void InputMapper::setViewSize(float width, float height) {
    if (width > 0.f && height > 0.f) {
        _viewW = width;
        _viewH = height;
    }
}

void InputMapper::setWindowSize(float width, float height) {
    if (width > 0.f && height > 0.f) {
        _windowW = width;
        _windowH = height;
    }
}

// With a view 1280 wide and a window stretched to 1920, a click at x = 960 becomes 960 * 1280 /
// 1920 = 640, the middle in both. Each axis scales on its own, so a changed aspect ratio is
// covered too.
float InputMapper::toViewX(float windowX) const { return windowX * _viewW / _windowW; }
float InputMapper::toViewY(float windowY) const { return windowY * _viewH / _windowH; }

void InputMapper::touch(TouchPhase phase, intptr_t hostId, float viewX, float viewY) {
    // The player went back to the screen: the keys' highlight gets out of the way.
    if (phase == TouchPhase::Down) eng::FocusNavigator::getInstance()->setHighlightVisible(false);
    sendTouch(phase, hostId, viewX, viewY);
}

// Touches made up for keys and the pad enter here directly rather than through touch, so holding a
// key does not hide the focus highlight as a real finger or click does. The dispatcher takes
// arrays, hence a count of 1 and the addresses of the parameters.
void InputMapper::sendTouch(TouchPhase phase, intptr_t hostId, float viewX, float viewY) {
    switch (phase) {
        case TouchPhase::Down: _dispatcher.handleTouchesBegin(1, &hostId, &viewX, &viewY); break;
        case TouchPhase::Move: _dispatcher.handleTouchesMove(1, &hostId, &viewX, &viewY); break;
        case TouchPhase::Up: _dispatcher.handleTouchesEnd(1, &hostId, &viewX, &viewY); break;
        case TouchPhase::Cancel: _dispatcher.handleTouchesCancel(1, &hostId, &viewX, &viewY); break;
    }
}

bool InputMapper::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            return true;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // An open text box takes the keyboard whole: neither the menus nor the race see these
            // keys. Releases are swallowed as well, and the characters themselves arrive as
            // SDL_TEXTINPUT, so typingKey handles just the editing keys.
            if (eng::TextInput::active()) {
                if (event.type == SDL_KEYDOWN) typingKey(event.key);
                return true;
            }
            handleKey(event.key, event.type == SDL_KEYDOWN);
            return true;
        case SDL_TEXTINPUT:
            if (eng::TextInput::Receiver* box = eng::TextInput::active()) box->onTextTyped(event.text.text);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL mirrors finger touches as mouse events; the fingers already count.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            // One mouse touch exists at a time. _mouseDown pairs each Down with one Up, and motion
            // without a held button is turned away because it belongs to no touch.
            if (!_mouseDown) {
                _mouseDown = true;
                touch(TouchPhase::Down, kMouseTouchId, toViewX(float(event.button.x)),
                      toViewY(float(event.button.y)));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return false;
            touch(TouchPhase::Move, kMouseTouchId, toViewX(float(event.motion.x)),
                  toViewY(float(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseDown)
                return false;
            _mouseDown = false;
            touch(TouchPhase::Up, kMouseTouchId, toViewX(float(event.button.x)),
                  toViewY(float(event.button.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are shares of the window: straight to view points.
            TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Down
                               : event.type == SDL_FINGERUP ? TouchPhase::Up
                                                            : TouchPhase::Move;
            // Finger ids are shifted by kFingerTouchBase to keep clear of the ids used by the
            // mouse and keys: finger 0 becomes touch 16.
            touch(phase, kFingerTouchBase + intptr_t(event.tfinger.fingerId),
                  event.tfinger.x * _viewW, event.tfinger.y * _viewH);
            return true;
        }
        // SDL sends button and axis events just for controllers that have been opened, so each one
        // is opened on arrival and kept in _controllers. Here cdevice.which is a device index,
        // good for opening; in the removed event it is an instance id, which is why the search
        // below compares instance ids. Erasing the entry closes the controller through
        // ControllerCloser.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
                if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
                    _controllers.emplace_back(c);
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            _controllers.erase(
                std::remove_if(_controllers.begin(), _controllers.end(),
                               [&](const auto& c) {
                                   return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get())) ==
                                          event.cdevice.which;
                               }),
                _controllers.end());
            // Whatever the pad held is let go: its button-ups will never come.
            letGoOfPad();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handlePadButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            handlePadAxis(event.caxis);
            return true;
        default:
            return false;
    }
}

// Asked afresh at each use and not cached, since a dialog can open or close between two events
// while keys are still down.
bool InputMapper::menus() const { return eng::FocusNavigator::getInstance()->keysDriveMenus(); }

void InputMapper::navigate(Move move) {
    using Dir = eng::FocusNavigator::Direction;
    eng::FocusNavigator* nav = eng::FocusNavigator::getInstance();
    switch (move) {
        case Move::Left: nav->move(Dir::Left); break;
        case Move::Right: nav->move(Dir::Right); break;
        case Move::Up: nav->move(Dir::Up); break;
        case Move::Down: nav->move(Dir::Down); break;
        case Move::None: break;
    }
}

void InputMapper::backKey() {
    // The phone's back key comes as one press: both halves at once.
    _dispatcher.dispatchKeyPressed(eng::KeyCode::KEY_BACK);
    _dispatcher.dispatchKeyReleased(eng::KeyCode::KEY_BACK);
}

// Decided when the key goes down: a key held into a menu (the race's dialog
// opening) still lets go of its race control when it comes up.
unsigned& InputMapper::heldInMenusFor(const unsigned& race) {
    // The slot is found by the address of the mask, so callers must pass the member itself, never
    // a copy. Whatever is not the left, right or up mask lands in the slot for down.
    if (&race == &_leftKeys) return _heldInMenus[0];
    if (&race == &_rightKeys) return _heldInMenus[1];
    if (&race == &_upKeys) return _heldInMenus[2];
    return _heldInMenus[3];
}

void InputMapper::directionKey(unsigned& race, unsigned bit, bool down, bool repeat, Move move,
                               intptr_t touchId, float xShare) {
    // Three cases meet here. A press in menus that does not already hold the race control moves
    // the focus, again on each key repeat, and is noted in held. A release clears that note and
    // then the race bit, which does nothing if the bit was not set. A press in a race sets the
    // bit, and repeats are dropped because the control is already held.
    unsigned& held = heldInMenusFor(race);
    if (down && !(race & bit) && menus()) {
        // Still held when the menus give way to a race, it rides (see update).
        if (!repeat) held |= bit;
        navigate(move);
        return;
    }
    if (!down) held &= ~bit;
    if (repeat) return;
    // A touch id of 0 or more means the key holds a half of the screen; the up and down keys pass
    // -1 and tilt instead.
    if (touchId >= 0)
        holdTouch(race, bit, down, touchId, xShare);
    else
        holdTilt(race, bit, down);
}

// Several keys can hold the same press of the focused button: it begins with the first and ends
// with the last. Enter (32) then Space (64) gives 96; letting go of Enter leaves 64 and the press
// goes on; letting go of Space gives 0 and ends it. A release whose bit is not set is ignored.
void InputMapper::menuPress(unsigned bit, bool down) {
    eng::FocusNavigator* nav = eng::FocusNavigator::getInstance();
    if (down) {
        if (_menuPress == 0) nav->pressBegan();
        _menuPress |= bit;
    } else if (_menuPress & bit) {
        _menuPress &= ~bit;
        if (_menuPress == 0) nav->pressEnded();
    }
}

void InputMapper::typingKey(const SDL_KeyboardEvent& key) {
    eng::TextInput::Receiver* box = eng::TextInput::active();
    if (!box) return;
    // Backspace acts on key repeats, so holding it keeps erasing. Enter and Escape ignore them, so
    // one long press cannot enter or cancel twice.
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE: box->onTextErased(); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: if (!key.repeat) box->onTextEntered(); break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: if (!key.repeat) box->onTextCancelled(); break;
        case SDLK_v:
            if ((key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                // SDL hands over an allocated copy of the clipboard text, which the caller must
                // free with SDL_free.
                if (char* text = SDL_GetClipboardText()) {
                    box->onTextTyped(text);
                    SDL_free(text);
                }
            }
            break;
        default: break;
    }
}

void InputMapper::handleKey(const SDL_KeyboardEvent& key, bool down) {
    const bool repeat = key.repeat != 0;
    switch (key.keysym.sym) {
        // The arrow and the letter use different bits of one mask, so with both down, letting go
        // of one keeps the control held. The shares 0.25 and 0.75 are the middles of the left and
        // right halves of the view.
        case SDLK_LEFT: directionKey(_leftKeys, kArrow, down, repeat, Move::Left, kLeftKeyTouchId, 0.25f); break;
        case SDLK_a: directionKey(_leftKeys, kLetter, down, repeat, Move::Left, kLeftKeyTouchId, 0.25f); break;
        case SDLK_RIGHT: directionKey(_rightKeys, kArrow, down, repeat, Move::Right, kRightKeyTouchId, 0.75f); break;
        case SDLK_d: directionKey(_rightKeys, kLetter, down, repeat, Move::Right, kRightKeyTouchId, 0.75f); break;
        case SDLK_UP: directionKey(_upKeys, kArrow, down, repeat, Move::Up, -1, 0.f); break;
        case SDLK_w: directionKey(_upKeys, kLetter, down, repeat, Move::Up, -1, 0.f); break;
        case SDLK_DOWN: directionKey(_downKeys, kArrow, down, repeat, Move::Down, -1, 0.f); break;
        case SDLK_s: directionKey(_downKeys, kLetter, down, repeat, Move::Down, -1, 0.f); break;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            if (down && !repeat) backKey();
            break;
        case SDLK_F11:
            if (down && !repeat && _toggleFullscreen) _toggleFullscreen();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
        case SDLK_MENU: {
            if (repeat) break;
            const unsigned bit = key.keysym.sym == SDLK_SPACE ? kSpaceKey : kEnterKey;
            // A release goes where its press went. If _menuPress holds the bit, the navigator gets
            // the release even when the menus have closed since; a press that began in a race is
            // released through the dispatcher even if a dialog has opened meanwhile. The menu key
            // skips the navigator altogether.
            if (key.keysym.sym != SDLK_MENU && ((down && menus()) || (!down && (_menuPress & bit)))) {
                menuPress(bit, down);
                break;
            }
            eng::KeyCode code = key.keysym.sym == SDLK_SPACE  ? eng::KeyCode::KEY_SPACE
                                : key.keysym.sym == SDLK_MENU ? eng::KeyCode::KEY_MENU
                                                              : eng::KeyCode::KEY_ENTER;
            if (down)
                _dispatcher.dispatchKeyPressed(code);
            else
                _dispatcher.dispatchKeyReleased(code);
            break;
        }
        default: break;
    }
}

void InputMapper::handlePadButton(const SDL_ControllerButtonEvent& button, bool down) {
    switch (button.button) {
        // If A already holds the throttle when a dialog opens, its bit in _rightKeys keeps it out
        // of the menu branch, and its release still lifts the race touch.
        case SDL_CONTROLLER_BUTTON_A:
            // Pressing in menus, the throttle in a race.
            if ((down && !(_rightKeys & kPadButton) && menus()) || (!down && (_menuPress & kPadButton)))
                menuPress(kPadButton, down);
            else
                holdTouch(_rightKeys, kPadButton, down, kRightKeyTouchId, 0.75f);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            // The back key in menus, the brake in a race.
            if (down && !(_leftKeys & kPadButton) && menus())
                backKey();
            else
                holdTouch(_leftKeys, kPadButton, down, kLeftKeyTouchId, 0.25f);
            break;
        // Start has its own bit, kPadStart, so that it and A can hold the focused button
        // independently.
        case SDL_CONTROLLER_BUTTON_START:
            if ((down && menus()) || (!down && (_menuPress & kPadStart)))
                menuPress(kPadStart, down);
            else if (down)
                backKey();  // pauses the race
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            if (down) backKey();
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: handleDpad(Move::Left, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: handleDpad(Move::Right, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: handleDpad(Move::Up, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: handleDpad(Move::Down, down); break;
        default: break;
    }
}

// As the arrow keys; held in menus it repeats its move (dpadNavigation).
void InputMapper::handleDpad(Move move, bool down) {
    // SDL sends no repeats for pad buttons, so the d-pad runs its own timer. The first move comes
    // from directionKey below, the next after kStickFirstRepeat. Letting go of a direction other
    // than the remembered one leaves the repeat running.
    if (!down) {
        if (_dpadMove == move) _dpadMove = Move::None;
    } else if (menus()) {
        _dpadMove = move;
        _dpadRepeatAt = _time + kStickFirstRepeat;
    }
    switch (move) {
        case Move::Left: directionKey(_leftKeys, kPadDpad, down, false, move, kLeftKeyTouchId, 0.25f); break;
        case Move::Right: directionKey(_rightKeys, kPadDpad, down, false, move, kRightKeyTouchId, 0.75f); break;
        case Move::Up: directionKey(_upKeys, kPadDpad, down, false, move, -1, 0.f); break;
        case Move::Down: directionKey(_downKeys, kPadDpad, down, false, move, -1, 0.f); break;
        case Move::None: break;
    }
}

void InputMapper::handlePadAxis(const SDL_ControllerAxisEvent& axis) {
    // SDL axes run from -32768 to 32767, so the lowest value would come out slightly under -1
    // without the clamp.
    const float v = std::clamp(float(axis.value) / 32767.f, -1.f, 1.f);
    switch (axis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: _stickX = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: _stickY = v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
            const bool right = axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            unsigned& mask = right ? _rightKeys : _leftKeys;
            // The gap between the two thresholds keeps a trigger resting near one of them from
            // flickering: pressed to 0.55 it holds, eased to 0.4 it still holds, and at 0.29 it
            // lets go. Letting go does not depend on menus(), so a trigger held into a dialog
            // still releases its touch.
            const bool held = (mask & kPadTrigger) != 0;
            // Only a race has a use for them.
            if (!held && v > kTriggerOn && !menus())
                holdTouch(mask, kPadTrigger, true, right ? kRightKeyTouchId : kLeftKeyTouchId,
                          right ? 0.75f : 0.25f);
            else if (held && v < kTriggerOff)
                holdTouch(mask, kPadTrigger, false, right ? kRightKeyTouchId : kLeftKeyTouchId,
                          right ? 0.75f : 0.25f);
            break;
        }
        default: break;
    }
}

// The stick as a direction for the menus: the axis pushed furthest, with a
// gap between moving and rest so a stick held near the line does not stutter.
void InputMapper::stickNavigation() {
    auto pushed = [this](Move m) {
        switch (m) {
            case Move::Left: return -_stickX;
            case Move::Right: return _stickX;
            case Move::Up: return -_stickY;  // SDL's y grows downwards
            case Move::Down: return _stickY;
            case Move::None: break;
        }
        return 0.f;
    };
    Move now = Move::None;
    // The current direction wins until it falls to kStickRest, even if the other axis is pushed
    // further by then. Pushed right to 0.7 the stick moves right, at 0.5 it still counts as right,
    // at 0.3 it is at rest, and it must pass 0.6 to move again.
    if (_stickMove != Move::None && pushed(_stickMove) > kStickRest) {
        now = _stickMove;
    } else if (std::max(std::fabs(_stickX), std::fabs(_stickY)) > kStickMove) {
        if (std::fabs(_stickX) >= std::fabs(_stickY))
            now = _stickX > 0.f ? Move::Right : Move::Left;
        else
            now = _stickY > 0.f ? Move::Down : Move::Up;
    }
    const bool inMenus = menus();
    // A change of direction moves the focus at once and starts the long wait; an unchanged one
    // repeats at the shorter gap. The direction is followed during a race too, but navigate is
    // called just in menus.
    if (now != _stickMove) {
        _stickMove = now;
        _stickRepeatAt = _time + kStickFirstRepeat;
        if (now != Move::None && inMenus) navigate(now);
    } else if (now != Move::None && inMenus && _time >= _stickRepeatAt) {
        _stickRepeatAt = _time + kStickRepeat;
        navigate(now);
    }
}

// Left and A (Right and D, and the pad's) share one touch: it goes down with
// the first key and up with the last.
void InputMapper::holdTouch(unsigned& mask, unsigned bit, bool down, intptr_t id, float xShare) {
    // Only the change between empty and not empty sends a touch, so setting a held bit or clearing
    // a free one is harmless. With arrow (1) and trigger (8) the mask goes 1, 9, 8, 0: Down is
    // sent at the first step and Up at the last. In a 1280 x 720 view the right half is touched at
    // (960, 360).
    unsigned before = mask;
    mask = down ? (mask | bit) : (mask & ~bit);
    if (before == 0 && mask != 0)
        sendTouch(TouchPhase::Down, id, _viewW * xShare, _viewH * 0.5f);
    else if (before != 0 && mask == 0)
        sendTouch(TouchPhase::Up, id, _viewW * xShare, _viewH * 0.5f);
}

void InputMapper::holdTilt(unsigned& mask, unsigned bit, bool down) {
    // Nothing is sent here; update reads the masks through currentTilt once per frame.
    mask = down ? (mask | bit) : (mask & ~bit);
}

void InputMapper::dpadNavigation() {
    // The repeat time moves on even when menus() says no, so the pace stays the same for a
    // direction held across a closing menu.
    if (_dpadMove == Move::None || _time < _dpadRepeatAt) return;
    _dpadRepeatAt = _time + kStickRepeat;
    if (menus()) navigate(_dpadMove);
}

void InputMapper::letGoOfPad() {
    constexpr unsigned pad = kPadButton | kPadTrigger | kPadDpad;
    // Clearing all pad bits in one call lifts the touch at most once, and not at all while a
    // keyboard key still holds the same half.
    holdTouch(_leftKeys, pad, false, kLeftKeyTouchId, 0.25f);
    holdTouch(_rightKeys, pad, false, kRightKeyTouchId, 0.75f);
    _upKeys &= ~pad;
    _downKeys &= ~pad;
    if (_menuPress & (kPadButton | kPadStart)) {
        // The press is cancelled, not ended, because nobody let go of the button on purpose.
        _menuPress = 0;
        eng::FocusNavigator::getInstance()->cancelPress();
    }
    // No axis event will bring the stick of a removed pad back to its centre, so it is centred by
    // hand.
    _stickX = _stickY = 0.f;
    _stickMove = Move::None;
    _dpadMove = Move::None;
}

float InputMapper::currentTilt() const {
    // Keys come before the stick, and the stick before the scripted tilt. Up and down together
    // give 0.5 - 0.5 = 0 and still override the other two. The stick counts from kStickDeadZone
    // upwards and not in menus, where it moves the focus.
    if (_upKeys || _downKeys) return (_upKeys ? kKeyTilt : 0.f) - (_downKeys ? kKeyTilt : 0.f);
    if (std::fabs(_stickX) >= kStickDeadZone && !menus()) return _stickX;
    return _heldTilt;
}

void InputMapper::takeOverKeysHeldInMenus() {
    struct Side {
        unsigned& race;
        intptr_t touchId;
        float xShare;
    } sides[] = {{_leftKeys, kLeftKeyTouchId, 0.25f}, {_rightKeys, kRightKeyTouchId, 0.75f},
                 {_upKeys, -1, 0.f}, {_downKeys, -1, 0.f}};
    for (Side& side : sides) {
        unsigned& held = heldInMenusFor(side.race);
        // Walks the bits from the lowest and stops once held is empty. With arrow and letter both
        // noted (1 | 2 = 3), the first bit puts the touch down and the second just joins the mask.
        // Each note is cleared as it is taken, so the hand-over happens once per press.
        for (unsigned bit = 1; held != 0 && bit != 0; bit <<= 1) {
            if (!(held & bit)) continue;
            held &= ~bit;
            if (side.touchId >= 0)
                holdTouch(side.race, bit, true, side.touchId, side.xShare);
            else
                holdTilt(side.race, bit, true);
        }
    }
}

void InputMapper::update() {
    // The clock counts calls, not real time: each is a sixtieth of a second, so the first repeat
    // after 0.4 s takes about 24 calls.
    _time += 1.0 / 60.0;
    // A key held from a menu into a race (or its restart) is the player's control now.
    if (!menus()) takeOverKeysHeldInMenus();
    stickNavigation();
    dpadNavigation();
    float tilt = currentTilt();
    // At rest no samples are sent, but the first 0 after a tilt still goes out because
    // _lastSentTilt is not yet 0. Without it the game would keep the last tilt it heard.
    if (tilt == 0.f && _lastSentTilt == 0.f) return;
    eng::Acceleration sample;
    sample.x = tilt;
    sample.z = -1.0;  // lying face up: gravity into the screen
    sample.timestamp = _time;
    _dispatcher.dispatchAcceleration(sample);
    _lastSentTilt = tilt;
}

void InputMapper::handleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: _minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: _minimized = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: setWindowSize(float(window.data1), float(window.data2)); break;
        // Events that change neither focus, size nor the minimized state end here, before the
        // background check.
        default: return;
    }
    updateBackground();
}

void InputMapper::updateBackground() {
    bool background = _minimized || !_focused;
    // Minimizing can bring both a focus loss and a minimize event, yet the application is told
    // once. Coming back needs both conditions lifted: focused and not minimized.
    if (background == _background) return;
    _background = background;
    if (background) {
        // Key-ups and button-ups go to whoever has focus now: let go of all.
        releaseEverything();
        if (_app) _app->applicationDidEnterBackground();
    } else if (_app) {
        _app->applicationWillEnterForeground();
    }
}

void InputMapper::releaseEverything() {
    _mouseDown = false;
    for (unsigned& held : _heldInMenus) held = 0;
    // The masks are emptied without sending Up, because cancelAllTouches below ends every touch at
    // once. A late key-up then finds its bit clear and sends nothing. The scripted _heldTilt is
    // left alone.
    _leftKeys = _rightKeys = _upKeys = _downKeys = 0;
    _stickX = _stickY = 0.f;
    _stickMove = Move::None;
    _dpadMove = Move::None;
    if (_menuPress) {
        _menuPress = 0;
        eng::FocusNavigator::getInstance()->cancelPress();
    }
    _dispatcher.cancelAllTouches();
}
