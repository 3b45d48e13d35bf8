#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/ui/FocusSource.h"

namespace eng {

class FocusHighlight;
class Node;

// Lets a player drive the menus with keys or a gamepad: a focus that moves
// between the targets of the registered sources (the nearest one in the
// pressed direction) and a press that goes to the focused one. Only the
// targets of the top-most modal layer (a dialog) take part while one is
// open; when it closes, the focus goes back to where it was before it
// opened. The highlight is drawn by the Director above everything once a key
// was used, and hidden again when the player touches the screen.
class FocusNavigator {
public:
    enum class Direction { Left, Right, Up, Down };

    static FocusNavigator* getInstance();

    void addSource(FocusSource* source);
    void removeSource(FocusSource* source);

    // A modal layer came on stage / left it (dialogs do this themselves).
    void pushModal(Node* layer);
    void popModal(Node* layer);
    // The top-most open modal layer, or null.
    Node* getActiveModal() const;

    // A layer whose keys are the game's own controls (a race) came on stage
    // / left it.
    void addDirectControl(Node* layer);
    void removeDirectControl(Node* layer);
    // True when the keys belong to the menus now: always, except while a
    // direct-control layer runs with no modal layer open over it.
    bool keysDriveMenus() const;

    // Moves the focus; the first key after a touch only shows the highlight
    // where the focus is. False when there was nowhere to go.
    bool move(Direction direction);
    // The press key going down and up. The first press after a touch only
    // shows the highlight.
    void pressBegan();
    void pressEnded();
    // Lets go of a press without firing it.
    void cancelPress();
    bool isPressing() const { return _pressSource != nullptr; }

    void setHighlightVisible(bool visible);
    bool isHighlightVisible() const { return _highlightVisible; }

    // Puts the focus on a target of a source (a screen that knows best).
    void setFocus(FocusSource* source, const void* key);
    // The focused target now, choosing one when the focus is not on a target
    // that can be focused. False when nothing can be.
    bool getFocus(FocusSource*& source, FocusTarget& target);
    // Where the highlight is drawn, while it is shown and the keys drive menus.
    bool getHighlightRect(Rect& rect);

    // The node's content rectangle in GL points (the box around its corners
    // when it is rotated). A node of no size takes the box of its children.
    static Rect worldRectOf(const Node* node);
    // The box around everything the node shows: the visible nodes at the
    // ends of its tree (pictures and texts), wherever they reach; the
    // containers between only hold them.
    static Rect worldRectOfShown(const Node* node);

    // Forgets sources, modal layers, focus and press (tests).
    void reset();

private:
    struct Focus {
        FocusSource* source = nullptr;
        const void* key = nullptr;
    };
    struct Modal {
        Node* layer = nullptr;
        Focus before;  // the focus when it opened
    };
    struct Candidate {
        FocusSource* source;
        FocusTarget target;
    };

    FocusNavigator();
    bool isEligible(FocusSource* source) const;
    Node* nearestModal(const Node* node) const;
    // Fills _candidates with the targets that can be focused now.
    void gather();
    int findCandidate(const Focus& focus) const;
    int chooseDefault() const;
    void showHighlight();

    std::vector<FocusSource*> _sources;
    std::vector<Modal> _modals;
    std::vector<Node*> _directControls;
    std::vector<Candidate> _candidates;  // scratch, kept between calls
    std::vector<FocusTarget> _scratch;
    Focus _focus;
    FocusSource* _pressSource = nullptr;
    const void* _pressKey = nullptr;
    bool _highlightVisible = false;
    RefPtr<FocusHighlight> _highlight;
};

}  // namespace eng
