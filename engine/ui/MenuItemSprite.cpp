/*
 * Shows one of up to three child nodes according to the enabled and selected flags. Each setter
 * swaps its child or changes a flag, then calls updateImagesVisibility, which works out the
 * visible look afresh from the current state.
 */
#include "engine/ui/MenuItemSprite.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    updateImagesVisibility();
    return true;
}

namespace {

// Replaces `slot` (a child of `item`) by `image`.
void swapImage(Node* item, Node*& slot, Node* image) {
    // Setting the node already in the slot must do nothing, since removing it first could drop its
    // last reference before it is added back.
    if (image == slot) return;
    if (slot) item->removeChild(slot, true);
    slot = image;
    if (image) {
        item->addChild(image);
        // With the corner anchor at the origin, the picture fills the item's own rectangle from
        // its lower left.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(0.f, 0.f);
    }
}

}  // namespace

void MenuItemSprite::setNormalImage(Node* image) {
    swapImage(this, _normalImage, image);
    // Only the normal look sets the size, so the touch area does not change when another look is
    // shown. Without a normal node the size is zero.
    setContentSize(image ? image->getContentSize() : Size(0.f, 0.f));
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    swapImage(this, _selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    swapImage(this, _disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normalImage;
    // Disabled is checked before selected. An item that is disabled while selected and has no
    // disabled node shows the normal one, not the selected one.
    if (!_enabled && _disabledImage) shown = _disabledImage;
    else if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    if (_normalImage) _normalImage->setVisible(shown == _normalImage);
    if (_selectedImage) _selectedImage->setVisible(shown == _selectedImage);
    if (_disabledImage) _disabledImage->setVisible(shown == _disabledImage);
}

}  // namespace eng
