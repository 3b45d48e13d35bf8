/*
 * Loads up to three picture files as sprites and hands them to MenuItemSprite, which shows the one
 * that fits the state. Only the normal picture is required; the others may be missing.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace eng {

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, const Callback& callback) {
    // The empty name stands for no disabled look.
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage,
                                        const std::string& selectedImage,
                                        const std::string& disabledImage,
                                        const Callback& callback) {
    Sprite* normal = Sprite::create(normalImage);
    // Without a normal picture the item has neither a size nor a fallback look, so init fails and
    // create returns null.
    if (!normal) {
        log("MenuItemImage: picture '%s' not loaded", normalImage.c_str());
        return false;
    }
    Sprite* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Sprite* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    // A named picture that fails to load is logged but not fatal: its sprite stays null, and the
    // normal one is shown in that state.
    if (!selectedImage.empty() && !selected)
        log("MenuItemImage: picture '%s' not loaded", selectedImage.c_str());
    if (!disabledImage.empty() && !disabled)
        log("MenuItemImage: picture '%s' not loaded", disabledImage.c_str());
    return initWithNormalSprite(normal, selected, disabled, callback);
}

}  // namespace eng
