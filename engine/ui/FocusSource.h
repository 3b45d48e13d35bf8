#pragma once
#include <vector>

#include "engine/base/Rect.h"

namespace eng {

class Node;

// One thing a key or gamepad can focus and press.
struct FocusTarget {
    // Names the target within its source; the same thing keeps the same key
    // from one question to the next.
    const void* key = nullptr;
    Rect rect;  // where it shows, in GL points of the window
    // Focused first when the player starts driving a screen or dialog by key.
    bool preferred = false;
};

// A group of focusable things that registers with the FocusNavigator while
// it is on stage (menus, scene buttons, table cells). The navigator asks for
// the targets whenever it needs them, so they may come and go freely.
class FocusSource {
public:
    virtual ~FocusSource() = default;

    // The node whose place in the scene decides whether the targets can be
    // focused: it must be running and shown, and its nearest modal ancestor
    // (itself included) must be the top-most modal layer, or none when no
    // modal layer is open.
    virtual Node* getFocusOwner() = 0;
    // Appends the targets that can be pressed now.
    virtual void collectFocusTargets(std::vector<FocusTarget>& out) = 0;
    // The press key went down / up on a target; `fire` false when the press
    // was abandoned (the focus left, the screen went away).
    virtual void focusPressBegan(const void* /*key*/) {}
    virtual void focusPressEnded(const void* key, bool fire) = 0;
    // The focus has just moved onto the target (scroll it into view, say).
    virtual void focusMovedTo(const void* /*key*/) {}
};

}  // namespace eng
