#include "desktop/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Application.h"
#include "engine/events/Acceleration.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"

InputMapper::InputMapper(eng::EventDispatcher& dispatcher) : _dispatcher(dispatcher) {}

InputMapper::~InputMapper() = default;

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

float InputMapper::toViewX(float windowX) const { return windowX * _viewW / _windowW; }
float InputMapper::toViewY(float windowY) const { return windowY * _viewH / _windowH; }

void InputMapper::touch(TouchPhase phase, intptr_t hostId, float viewX, float viewY) {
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
            handleKey(event.key, event.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL mirrors finger touches as mouse events; the fingers already count.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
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
            touch(phase, kFingerTouchBase + intptr_t(event.tfinger.fingerId),
                  event.tfinger.x * _viewW, event.tfinger.y * _viewH);
            return true;
        }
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
            _stickX = 0.f;
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return false;
            float x = std::clamp(float(event.caxis.value) / 32767.f, -1.f, 1.f);
            _stickX = std::fabs(x) < kStickDeadZone ? 0.f : x;
            return true;
        }
        default:
            return false;
    }
}

void InputMapper::handleKey(const SDL_KeyboardEvent& key, bool down) {
    if (key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_LEFT: holdTouch(_leftKeys, kArrow, down, kLeftKeyTouchId, 0.25f); break;
        case SDLK_a: holdTouch(_leftKeys, kLetter, down, kLeftKeyTouchId, 0.25f); break;
        case SDLK_RIGHT: holdTouch(_rightKeys, kArrow, down, kRightKeyTouchId, 0.75f); break;
        case SDLK_d: holdTouch(_rightKeys, kLetter, down, kRightKeyTouchId, 0.75f); break;
        case SDLK_UP: _upKeys = down ? (_upKeys | kArrow) : (_upKeys & ~kArrow); break;
        case SDLK_w: _upKeys = down ? (_upKeys | kLetter) : (_upKeys & ~kLetter); break;
        case SDLK_DOWN: _downKeys = down ? (_downKeys | kArrow) : (_downKeys & ~kArrow); break;
        case SDLK_s: _downKeys = down ? (_downKeys | kLetter) : (_downKeys & ~kLetter); break;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            // The phone's back key comes as one press: both halves at once.
            if (down) {
                _dispatcher.dispatchKeyPressed(eng::KeyCode::KEY_BACK);
                _dispatcher.dispatchKeyReleased(eng::KeyCode::KEY_BACK);
            }
            break;
        case SDLK_F11:
            if (down && _toggleFullscreen) _toggleFullscreen();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
        case SDLK_MENU: {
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

// Left and A (Right and D) share one touch: it goes down with the first key
// and up with the last.
void InputMapper::holdTouch(unsigned& mask, unsigned bit, bool down, intptr_t id, float xShare) {
    unsigned before = mask;
    mask = down ? (mask | bit) : (mask & ~bit);
    if (before == 0 && mask != 0)
        touch(TouchPhase::Down, id, _viewW * xShare, _viewH * 0.5f);
    else if (before != 0 && mask == 0)
        touch(TouchPhase::Up, id, _viewW * xShare, _viewH * 0.5f);
}

float InputMapper::currentTilt() const {
    if (_upKeys || _downKeys) return (_upKeys ? kKeyTilt : 0.f) - (_downKeys ? kKeyTilt : 0.f);
    if (_stickX != 0.f) return _stickX;
    return _heldTilt;
}

void InputMapper::update() {
    _time += 1.0 / 60.0;
    float tilt = currentTilt();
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
        default: return;
    }
    updateBackground();
}

void InputMapper::updateBackground() {
    bool background = _minimized || !_focused;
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
    _leftKeys = _rightKeys = _upKeys = _downKeys = 0;
    _dispatcher.cancelAllTouches();
}
