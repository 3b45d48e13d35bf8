#pragma once
#include <vector>

#include "engine/ui/MenuItem.h"

namespace eng {

// Shows one of a list of items; each activation moves to the next (wrapping)
// and then calls the toggle's callback.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const Callback& callback,
                                              const std::vector<MenuItem*>& items);
    bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    // Out of range indexes are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;
    const std::vector<MenuItem*>& getSubItems() const { return _subItems; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    ~MenuItemToggle() override;

protected:
    MenuItemToggle() = default;

    std::vector<MenuItem*> _subItems;  // retained; only the shown one is a child
    unsigned _selectedIndex = 0;
};

}  // namespace eng
