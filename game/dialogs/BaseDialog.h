#pragma once
#include <functional>
#include <string>

#include <box2d/box2d.h>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"
#include "game/scene/ButtonRUBELayer.h"

namespace eng {
class Event;
class FiniteTimeAction;
class Label;
class Node;
class Touch;
}  // namespace eng

// Base of every modal dialog: a button layer built from its own scene file
// that slides in from the right with an elastic ease (optionally after a
// delay) and out to either side before running the chosen action, over an
// optional dark underlay. It turns the "title" and "subtitle" placeholder
// images into labels, tints the panel, claims every touch while it exists,
// routes the back key to onBack() and listens to its own world's contacts.
class BaseDialog : public ButtonRUBELayer, public b2ContactListener {
public:
    ~BaseDialog() override;

    // Told once per dialog when it first enters a running scene (the host's
    // --trace prints "dialog <class name>" from it). Empty: nobody is told.
    using ShownHook = std::function<void(BaseDialog* dialog)>;
    static void setShownHook(ShownHook hook);

    // --- overrides of the scene layers ---
    void afterLoadProcessing(b2dJson* json) override;
    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    bool canSetSpriteOpacityFromRube() override;
    // Buttons go inert once the dialog starts closing: one choice per dialog.
    bool allowButtonPresses() override;
    // On stage a dialog is the modal layer that owns the keys' focus.
    void onEnter() override;
    // Keeps the underlay on the window wherever the slide has the dialog.
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) override;
    void onExit() override;

    // Single-touch handlers: each hands its touch on to the button layer as
    // a list of one. A touch that begins anywhere is claimed and swallowed.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    // The back key calls onBack() and goes no further: the screen under an
    // open dialog never hears it. Other keys are ignored.
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- virtual operations added, in slot order ---

    // Loads the scene, adds the underlay, starts the slide in (or calls
    // onShowDONE at once). Always true.
    using ButtonRUBELayer::init;
    virtual bool init(bool animateIn, bool underlay, float delay);
    // The dialog has arrived: pops the title in when titlePopIn is set.
    virtual void onShowDONE();
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    virtual uint8_t getUnderlayOpacity();
    virtual std::string getTitle();
    virtual std::string getSubtitle();
    virtual void onBack();

    // --- helpers for the dialogs ---

    // Slides out (toRight non-zero: to 3x, else to -x of the resting x) over
    // 1 s, then runs `followUp` (may be null). Does not remove the dialog.
    void closeDialog(eng::FiniteTimeAction* followUp, int toRight);
    bool isClosing() const { return closing; }
    // Grows the label 100-fold over 1.5 s with an elastic ease, shrinking it
    // to a hundredth first when asked; then `followUp` (may be null).
    void doEaseElasticInOut(eng::Node* label, bool shrinkFirst, eng::FiniteTimeAction* followUp);
    // A "Helvetica" label in the dialog's world units (tag only when >= 0).
    eng::Label* createLabel(const std::string& text, const eng::Color3B& color, float fontSize,
                            const eng::Vec2& position, int tag, int zOrder);
    // Rasterises a label of this dialog at the size it is shown on screen
    // (its scale times the layer's), so enlarged text stays crisp.
    void sharpen(eng::Label* label) const;
    // One ring burst at `position` (dialog coordinates); it removes itself.
    void createExplodingRingParticleOnce(const eng::Vec2& position);

    // Where the layer rests once shown (its position after the scene set-up).
    const eng::Vec2& getRestPosition() const { return restPosition; }

    // Outline of the words on the pill buttons, a share of their font size.
    static constexpr float kButtonWordRim = 0.07f;
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kShowRate = 0.65f;
    static constexpr float kCloseRate = 0.6f;

protected:
    BaseDialog();

    // The title starts at a hundredth of its size and pops in on arrival.
    bool titlePopIn = false;
    // The title is made in the frame after the dialog, while the dialog
    // still slides in from off the screen: rasterising it in the dialog's
    // own frame made that frame a race's longest.
    bool titleNextFrame = false;

private:
    void listenForInput();
    void addTitle(const std::string& text, const eng::Vec2& centre);

    // Covers the window through the slides (placed before each draw).
    void placeUnderlay();

    eng::Vec2 restPosition;
    eng::Node* underlay = nullptr;  // child, or null without one
    bool reportedShown = false;
    bool closing = false;
};
