#pragma once
#include "engine/ui/MenuItem.h"

namespace eng {

// An item shown by up to three nodes (children): normal, selected and
// disabled. Missing looks fall back to the normal one. Its content size is
// the normal node's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                  const Callback& callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                              const Callback& callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

protected:
    MenuItemSprite() = default;
    // Shows exactly the look that fits the state.
    void updateImagesVisibility();

    Node* _normalImage = nullptr;    // children: owned through the scene graph
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

}  // namespace eng
