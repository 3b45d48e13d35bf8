#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {
class Application;
class EventDispatcher;
}  // namespace eng

// Plays a phone on a desktop: turns SDL input into the engine's touches, back
// key and accelerometer samples, and window state into the application's
// background/foreground calls. Outside a race (and over a race's dialogs)
// the keys and the gamepad drive the menus through the engine's focus
// navigator instead.
//   mouse button        -> touch (one)
//   SDL fingers         -> touches (many)
//   Escape/Backspace    -> back key (press and release)
//   F11                 -> fullscreen toggle
// In menus:
//   arrows/WASD, gamepad d-pad and left stick -> move the focus
//   Enter/Space, gamepad A and Start           -> press the focused button
//   gamepad B and Back                         -> back key
// In a race:
//   Left/A, Right/D     -> a touch held on the left / right half
//   Up/W, Down/S        -> tilt of +0.5 g / -0.5 g while held
//   gamepad RT or A, LT or B                -> the right / left half held
//   gamepad d-pad       -> as the arrow keys
//   gamepad left stick  -> tilt (sideways)
//   gamepad Start, Back -> back key (pause)
class InputMapper {
public:
    enum class TouchPhase { Down, Move, Up, Cancel };

    // Host touch ids, kept apart so sources never take each other's touch.
    static constexpr intptr_t kMouseTouchId = 0;
    static constexpr intptr_t kLeftKeyTouchId = 1;
    static constexpr intptr_t kRightKeyTouchId = 2;
    static constexpr intptr_t kFingerTouchBase = 16;
    static constexpr intptr_t kScriptTouchBase = intptr_t(1) << 24;
    static constexpr float kKeyTilt = 0.5f;        // g
    static constexpr float kStickDeadZone = 0.2f;  // share of the stick's travel
    // A trigger holds its half past kTriggerOn and lets go below kTriggerOff.
    static constexpr float kTriggerOn = 0.5f, kTriggerOff = 0.3f;
    // In menus the stick moves the focus past kStickMove, once and then
    // every kStickRepeat seconds after kStickFirstRepeat while held (so does
    // a held d-pad); it is back at rest below kStickRest.
    static constexpr float kStickMove = 0.6f, kStickRest = 0.35f;
    static constexpr double kStickFirstRepeat = 0.4, kStickRepeat = 0.15;

    explicit InputMapper(eng::EventDispatcher& dispatcher);
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // The size the game lays out against (points) and the window's present
    // size; they differ after a fullscreen toggle and mouse points are scaled.
    void setViewSize(float width, float height);
    void setWindowSize(float width, float height);
    void setApplication(eng::Application* app) { _app = app; }
    void setFullscreenToggle(std::function<void()> toggle) { _toggleFullscreen = std::move(toggle); }

    // False for events it has no use for.
    bool handleEvent(const SDL_Event& event);
    // Once a frame, before the game's update: sends the held tilt (and one
    // sample of 0 when the tilt comes back to rest).
    void update();

    // A touch in view coordinates; scripted touches come in here too. A
    // touch going down hides the keys' focus highlight.
    void touch(TouchPhase phase, intptr_t hostId, float viewX, float viewY);
    // Tilt from an analog source that keeps its value until changed (script).
    void setHeldTilt(float g) { _heldTilt = g; }
    float currentTilt() const;

    bool quitRequested() const { return _quit; }
    bool isInBackground() const { return _background; }

private:
    // What holds a race control (or a menu press), so each lets go of its own.
    enum KeyBit : unsigned {
        kArrow = 1u, kLetter = 2u, kPadButton = 4u, kPadTrigger = 8u, kPadDpad = 16u,
        kEnterKey = 32u, kSpaceKey = 64u, kPadStart = 128u,
    };
    enum class Move { None, Left, Right, Up, Down };

    // Keys while a text box is open: erase, enter, escape and paste go to it.
    void typingKey(const SDL_KeyboardEvent& key);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void handlePadButton(const SDL_ControllerButtonEvent& button, bool down);
    void handlePadAxis(const SDL_ControllerAxisEvent& axis);
    void handleDpad(Move move, bool down);
    // A direction key: moves the focus in menus, holds `race` in a race.
    void directionKey(unsigned& race, unsigned bit, bool down, bool repeat, Move move,
                      intptr_t touchId, float xShare);
    void menuPress(unsigned bit, bool down);
    void backKey();
    void navigate(Move move);
    void stickNavigation();
    void dpadNavigation();
    bool menus() const;
    void sendTouch(TouchPhase phase, intptr_t hostId, float viewX, float viewY);
    void holdTouch(unsigned& mask, unsigned bit, bool down, intptr_t id, float xShare);
    void holdTilt(unsigned& mask, unsigned bit, bool down);
    // Direction keys a menu took while down, per race mask (left, right, up, down).
    unsigned& heldInMenusFor(const unsigned& race);
    void takeOverKeysHeldInMenus();
    void letGoOfPad();
    void handleWindow(const SDL_WindowEvent& window);
    void updateBackground();
    void releaseEverything();
    float toViewX(float windowX) const;
    float toViewY(float windowY) const;

    struct ControllerCloser {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };

    eng::EventDispatcher& _dispatcher;
    eng::Application* _app = nullptr;
    std::function<void()> _toggleFullscreen;
    float _viewW = 1280.f, _viewH = 720.f;
    float _windowW = 1280.f, _windowH = 720.f;

    bool _mouseDown = false;
    unsigned _leftKeys = 0, _rightKeys = 0, _upKeys = 0, _downKeys = 0;
    unsigned _heldInMenus[4] = {};
    unsigned _menuPress = 0;  // what holds a press of the focused button
    float _stickX = 0.f, _stickY = 0.f;
    Move _stickMove = Move::None;
    double _stickRepeatAt = 0.0;
    Move _dpadMove = Move::None;  // held in menus
    double _dpadRepeatAt = 0.0;
    float _heldTilt = 0.f;
    float _lastSentTilt = 0.f;
    double _time = 0.0;

    bool _focused = true, _minimized = false, _background = false;
    bool _quit = false;
    std::vector<std::unique_ptr<SDL_GameController, ControllerCloser>> _controllers;
};
