#pragma once
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/FocusSource.h"
#include "game/scene/RUBELayer.h"

// One button: a fixture of the scene file that fires an action or shows a
// hover picture while pressed.
struct _buttonInfo {
    b2Fixture* fixture = nullptr;
    std::function<void()> selector;  // empty when none
    std::string normalFile;
    std::string hoverFile;
    int normalTint[4] = {255, 255, 255, 255};
    int hoverTint[4] = {255, 255, 255, 255};
    bool highlighted = false;
    eng::Sprite* sprite = nullptr;
    std::string onTouchEndName;
    int offsetLeft = 0;
    int offsetRight = 0;
};

// Appends every image whose body is `body` (in the given order) to `result`;
// returns how many `result` then holds.
int getAllImagesOnBody(const std::vector<b2dJsonImage*>& allImages, const b2Body* body,
                       std::vector<b2dJsonImage*>& result);

// The scene layer every menu screen and dialog is built on: lays the scene
// out for the screen (the shorter side spans 6.4 world units, world x = 0 is
// the middle, y = 0 the bottom), aligns images to the screen edges and turns
// fixtures with an "onTouchEnd" property into buttons that fire an action
// registered by name.
//
// Screens register their actions in their constructor (or before init):
//     registerSelector("onBack", &MyScreen::onBack);
// While on stage its buttons can be focused and pressed with keys too; a
// key press sounds, highlights and fires them as a tap does.
class ButtonRUBELayer : public RUBELayer, public eng::FocusSource {
public:
    using Selector = std::function<void()>;

    bool init() override;

    // --- overrides ---
    float initialWorldScale() override;
    eng::Vec2 initialWorldOffset() override;
    bool allowPinchZoom() override;
    std::string getFilename() override;
    void afterLoadProcessing(b2dJson* json) override;
    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    void clear() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    // Like an end, but a cancelled press (the app leaving, say) fires nothing.
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // --- virtual operations added, in slot order ---
    virtual bool allowButtonPresses();
    virtual bool actOnTouchDown();

    // --- non-virtual ---

    // Stores or replaces the action for `name`. Names are resolved while the
    // scene loads, so register before that.
    void registerSelector(const std::string& name, Selector selector);
    // A member operation of the screen (any class derived from this one).
    template <class T>
    void registerSelector(const std::string& name, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        registerSelector(name, Selector([self, method]() { (self->*method)(); }));
    }
    // The registered action, or an empty one.
    Selector getSelectorByName(const std::string& name) const;
    _buttonInfo* getButtonInfo(const b2Fixture* fixture);
    void setButtonHighlighted(_buttonInfo* button, bool on);
    // Fires the pressed button when the touch is still over it.
    void doButtonTouch(eng::Touch* touch);
    // Click sound and action of the button, when presses are allowed.
    void pressButton(_buttonInfo* button);
    // Finds the buttons of the loaded scene.
    void setupButtonActions(b2dJson* json);

    const std::list<_buttonInfo>& getButtons() const { return buttons; }

    // The button whose action is `name` is focused first when keys start
    // driving this layer.
    void setPreferredFocusAction(const std::string& name) { preferredFocusAction = name; }

    void onEnter() override;
    void onExit() override;
    eng::Node* getFocusOwner() override { return this; }
    void collectFocusTargets(std::vector<eng::FocusTarget>& out) override;
    // A round button's focus box, taking in the caption under it, so the
    // ring goes round the words rather than through them.
    eng::Rect withCaption(const eng::Rect& button) const;
    void focusPressBegan(const void* key) override;
    void focusPressEnded(const void* key, bool fire) override;
    _buttonInfo* getPressedButton() const { return pressedButton; }
    eng::Touch* getPressedTouch() const { return pressedTouch; }

protected:
    ButtonRUBELayer() = default;

    std::string filename;
    std::list<_buttonInfo> buttons;  // stable addresses for pressedButton
    eng::Touch* pressedTouch = nullptr;  // not retained; compared only
    _buttonInfo* pressedButton = nullptr;
    std::map<std::string, Selector> selectors;

private:
    _buttonInfo* buttonForFocusKey(const void* key);

    std::string preferredFocusAction;
};
