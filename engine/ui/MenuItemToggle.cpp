/*
 * Cycles through a list of items, with only the current one attached as a child. The toggle holds
 * a reference to each sub item, so those taken out of the scene stay alive until it is destroyed.
 * Activation steps the index and then runs the toggle's own callback; those of the sub items are
 * not called.
 */
#include "engine/ui/MenuItemToggle.h"

namespace eng {

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* item = new MenuItemToggle();
    if (!item->initWithCallback(callback, items)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemToggle::initWithCallback(const Callback& callback,
                                      const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    for (MenuItem* item : items) addSubItem(item);
    _selectedIndex = 0;
    if (!_subItems.empty()) {
        _selectedIndex = static_cast<unsigned>(_subItems.size());  // forces the first show
        setSelectedIndex(0);
    }
    return true;
}

MenuItemToggle::~MenuItemToggle() {
    // Matches the retain in addSubItem, one for each entry.
    for (MenuItem* item : _subItems) item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->retain();
    _subItems.push_back(item);
    if (_subItems.size() == 1) {
        // One is out of range for a list of one, so setSelectedIndex(0) sees a change and finds no
        // old item to remove.
        _selectedIndex = 1;
        setSelectedIndex(0);
    }
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= _subItems.size() || index == _selectedIndex) return;
    if (_selectedIndex < _subItems.size()) {
        MenuItem* old = _subItems[_selectedIndex];
        // Detached without cleanup, because the item may be shown again later.
        if (old->getParent() == this) removeChild(old, false);
    }
    _selectedIndex = index;
    MenuItem* item = _subItems[index];
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    addChild(item);
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    item->setPosition(size.width * 0.5f, size.height * 0.5f);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return _selectedIndex < _subItems.size() ? _subItems[_selectedIndex] : nullptr;
}

void MenuItemToggle::activate() {
    if (!_enabled) return;
    // The step comes before the callback, which therefore reads the new index. With three items,
    // index 2 goes to (2 + 1) % 3 = 0.
    if (!_subItems.empty())
        setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned>(_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Menu calls this before activate, so the sub item that was pressed is released while it is
    // still the current one.
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub items are set too, so the next one shown already matches the toggle.
    for (MenuItem* item : _subItems) item->setEnabled(enabled);
}

}  // namespace eng
