#pragma once
#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace eng {

// A MenuItemSprite made from picture files. Empty names mean no such look;
// null when the normal picture cannot be loaded (logged).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage,
                                 const Callback& callback);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);

protected:
    MenuItemImage() = default;
};

}  // namespace eng
