/*
 * Wraps a label as a menu item, taking its size from the label and showing state by scale and
 * colour. Pressing scales the whole item, and disabling recolours the label, with the earlier
 * value saved for the way back.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/scene/Label.h"

namespace eng {

namespace {
// How much a held label grows.
constexpr float kPressedZoom = 1.2f;
}  // namespace

MenuItemLabel* MenuItemLabel::create(Label* label, const Callback& callback) {
    auto* item = new MenuItemLabel();
    if (!item->initWithLabel(label, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Label* label, const Callback& callback) {
    if (!label || !initWithCallback(callback)) return false;
    _label = label;
    addChild(label);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(0.f, 0.f);
    // The item's size is what hit tests use, so setString copies it again after each change of
    // text.
    setContentSize(label->getContentSize());
    _colorBackup = label->getColor();
    return true;
}

void MenuItemLabel::setString(const std::string& text) {
    _label->setString(text);
    setContentSize(_label->getContentSize());
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    // Saved only on the first of repeated calls; otherwise a second one would take 1.2 as the
    // original and grow the item to 1.44.
    if (!_selected) _originalScale = getScale();
    MenuItem::selected();
    setScale(_originalScale * kPressedZoom);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    if (_selected) setScale(_originalScale);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Disabling twice must not save the disabled colour as the backup, so only a change of state
    // touches the colours.
    if (_enabled != enabled) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace eng
