#pragma once
#include "engine/ui/MenuItem.h"

namespace eng {

class Label;

// An item shown by a label (its child). Pressed, the label grows a little;
// disabled, it is drawn in the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Label* label, const Callback& callback = nullptr);
    bool initWithLabel(Label* label, const Callback& callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    Label* getLabel() const { return _label; }
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    const Color3B& getDisabledColor() const { return _disabledColor; }

protected:
    MenuItemLabel() = default;

    Label* _label = nullptr;  // child
    Color3B _colorBackup = Color3B::WHITE;
    Color3B _disabledColor{126, 126, 126};
    float _originalScale = 1.f;
};

}  // namespace eng
