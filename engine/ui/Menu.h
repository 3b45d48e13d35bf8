#pragma once
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/FocusSource.h"
#include "engine/ui/MenuItem.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Touch;

// A layer of menu items. It claims and swallows a touch that lands on an
// enabled, visible item, shows that item selected while the finger is on it,
// and activates it when the finger lifts still inside. One touch at a time.
// Positioned by its lower-left corner like any layer; items are placed in
// its space (created at the middle of the window by default). While on
// stage its items can also be focused and pressed with keys.
class Menu : public Layer, public FocusSource {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item);

    // Lays the items out in a row / column centred on the origin of the
    // menu's space, `padding` points apart.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Touch handling (the listener calls these; tests may too). `location`
    // is taken from the touch in GL coordinates.
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    MenuItem* getSelectedItem() const { return _selectedItem.get(); }

    void onEnter() override;
    void onExit() override;

    // Keys' focus: the enabled, visible items that do something.
    Node* getFocusOwner() override { return this; }
    void collectFocusTargets(std::vector<FocusTarget>& out) override;
    void focusPressBegan(const void* key) override;
    void focusPressEnded(const void* key, bool fire) override;

protected:
    Menu() = default;

    // The enabled, visible item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch);
    bool isShown() const;
    // The child item `key` names, or null when it is gone.
    MenuItem* itemForKey(const void* key) const;

    bool _enabled = true;
    Touch* _trackedTouch = nullptr;  // not retained; compared only
    RefPtr<MenuItem> _selectedItem;  // held while tracked, in case it is removed
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace eng
