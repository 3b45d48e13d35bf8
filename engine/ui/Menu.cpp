/*
 * Turns touches and key presses into item activations, and lays items out in a row or column.
 * Touch events arrive through a listener made in initWithArray: a began event picks the item and
 * stores it with the touch, moved events toggle its held look, and the ended event activates it.
 * The press state is cleared at the end, on cancel and when the menu leaves the stage. Keys take a
 * second path: the navigator collects targets whose keys are item addresses, then presses and
 * releases by key, and a tracked finger makes those key presses do nothing.
 */
#include "engine/ui/Menu.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/ui/FocusNavigator.h"

namespace eng {

namespace {
// Gap used by the align methods that take no padding.
constexpr float kDefaultPadding = 5.f;
}  // namespace

Menu* Menu::create() { return createWithArray({}); }

// A failed init deletes the half-built menu and gives null. On success the menu is autoreleased,
// so a caller who wants to keep it must add it to a parent or retain it.
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    // The origin of the menu's space is the middle of the window.
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
    // Null entries are skipped, so a list with optional items can be passed as it is.
    for (MenuItem* item : items)
        if (item) addChild(item);

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    // The handlers capture the menu as a bare pointer, so they must not be called once it is
    // destroyed.
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _listener, this);
    return true;
}

void Menu::addItem(MenuItem* item) {
    if (item) addChild(item);
}

// A hidden ancestor hides the menu too without changing its own flag, so the whole parent chain is
// walked.
bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    // Item rectangles are in their parent's space, which is the menu's, so the point is converted
    // to that space before the test.
    Vec2 local = convertToNodeSpace(touch->getLocation());
    const std::vector<Node*>& children = getChildren();
    // Topmost first: the last drawn wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Hidden and disabled items are passed over rather than ending the search, so an item
        // beneath one can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While one touch is tracked a second is refused, which keeps _trackedTouch and _selectedItem
    // a matching pair.
    if (!touch || _trackedTouch || !_enabled || !isShown()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    _trackedTouch = touch;
    _selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (touch != _trackedTouch || !_selectedItem) return;
    // Held look only while the finger is still on the item it pressed.
    bool over = getItemForTouch(touch) == _selectedItem.get();
    if (over && !_selectedItem->isSelected()) _selectedItem->selected();
    else if (!over && _selectedItem->isSelected()) _selectedItem->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (touch != _trackedTouch) return;
    // The callback may remove the menu or the item; both are held until this method returns.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = _selectedItem;
    // Cleared before the item is activated, so a callback that takes the menu off the stage finds
    // no press left to undo in onExit.
    _trackedTouch = nullptr;
    _selectedItem.reset();
    if (!item) return;
    // The topmost item under the finger must be the one pressed; sliding onto another item
    // releases without activating either.
    bool inside = getItemForTouch(touch) == item.get();
    item->unselected();
    if (inside) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (touch != _trackedTouch) return;
    if (_selectedItem) _selectedItem->unselected();
    _trackedTouch = nullptr;
    _selectedItem.reset();
}

void Menu::onEnter() {
    Layer::onEnter();
    FocusNavigator::getInstance()->addSource(this);
}

void Menu::onExit() {
    // The menu leaves the navigator first, then drops a press in progress without activating it.
    FocusNavigator::getInstance()->removeSource(this);
    if (_selectedItem) _selectedItem->unselected();
    _trackedTouch = nullptr;
    _selectedItem.reset();
    Layer::onExit();
}

// The key is only compared with the addresses of present children and never followed, so a key
// whose item has been removed gives null.
MenuItem* Menu::itemForKey(const void* key) const {
    for (Node* child : getChildren())
        if (child == key) return dynamic_cast<MenuItem*>(child);
    return nullptr;
}

void Menu::collectFocusTargets(std::vector<FocusTarget>& out) {
    if (!_enabled) return;
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        // Touch hit tests do not ask for a callback, but keys skip items without one, so the focus
        // does not stop on a mere read-out.
        if (!item || !item->isVisible() || !item->isEnabled() || !item->hasCallback()) continue;
        FocusTarget target;
        target.key = item;
        target.rect = FocusNavigator::worldRectOf(item);
        out.push_back(target);
    }
}

void Menu::focusPressBegan(const void* key) {
    // A finger on an item has it already.
    if (_trackedTouch) return;
    if (MenuItem* item = itemForKey(key)) item->selected();
}

void Menu::focusPressEnded(const void* key, bool fire) {
    MenuItem* item = itemForKey(key);
    // When a finger is tracked, the held look belongs to the touch and is left alone here.
    if (!item || _trackedTouch) return;
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> held(item);
    item->unselected();
    // An abandoned press still loses its held look above; it just does not activate. The menu's
    // enabled flag is read again at release, as it may have changed since the press.
    if (fire && _enabled) item->activate();
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    if (children.empty()) return;
    // Starting at minus one padding cancels the extra one the loop adds. Widths 40 and 60 with
    // padding 5 give -5 + 45 + 65 = 105, so x starts at -52.5. With middle anchors the items land
    // at -32.5 and 22.5, and the row ends at 52.5. Hidden children take up room as well.
    float width = -padding;
    for (Node* child : children)
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width * 0.5f;
    for (Node* child : children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w * child->getAnchorPoint().x, 0.f);
        x += w + padding;
    }
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    if (children.empty()) return;
    float height = -padding;
    for (Node* child : children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    // First item on top.
    float y = height * 0.5f;
    for (Node* child : children) {
        float h = child->getContentSize().height * child->getScaleY();
        // y is the top edge of the item, and the anchor is measured from its bottom, hence 1 -
        // anchor. Heights 20 and 30 with padding 5 total 55: y starts at 27.5, and middle anchors
        // put the items at 17.5 and -12.5.
        child->setPosition(0.f, y - h * (1.f - child->getAnchorPoint().y));
        y -= h + padding;
    }
}

}  // namespace eng
