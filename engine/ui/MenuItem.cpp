/*
 * Keeps an item's enabled and selected flags and runs its callback on activation; subclasses build
 * their looks on these flags. Selecting changes no behaviour here, while disabling blocks
 * activate.
 */
#include "engine/ui/MenuItem.h"

namespace eng {

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove this item (or its menu).
    RefPtr<MenuItem> keep(this);
    // A copy is called, so the callback may replace _callback through setCallback without
    // destroying the function that is running.
    Callback callback = _callback;
    callback(this);
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

Rect MenuItem::rect() const { return getBoundingBox(); }

}  // namespace eng
