#pragma once
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

class CustomTableViewData;

namespace eng {
class Ref;
class TableView;
class TableViewCell;
}  // namespace eng

// A screen showing one row of large cards read from a list file (rides or
// terrains), with the back and rate buttons below. It decides nothing about
// locks or what a choice does: subclasses answer initLock, tableCellTouched
// and the button callbacks.
class SelectionScrollView : public eng::Layer,
                            public eng::TableViewDataSource,
                            public eng::TableViewDelegate {
public:
    static constexpr int kTableTag = 1000000;

    static SelectionScrollView* create(const std::string& listFile);
    using eng::Layer::init;
    virtual bool init(std::string listFile);

    // From the table: plays the click and hands real cards to tableCellTouched.
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    // Decides the item's locked flag; here every item but the first is locked.
    virtual void initLock(CustomTableViewData* data, int index, Json::Value item);
    // Hides the cards that slid left over the showroom ride.
    void scrollViewDidScroll(eng::TableView* table) override;
    // Width at the left kept clear for the showroom ride; the row of cards
    // fills the rest of the window.
    static float showroomWidth(const eng::Size& win);
    void scrollViewDidZoom(eng::TableView* table) override;
    // A card was touched; here it is redrawn.
    virtual void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell,
                                  CustomTableViewData* data);
    eng::Size tableCellSizeForIndex(eng::TableView* table, int idx) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, int idx) override;
    int numberOfCellsInTableView(eng::TableView* table) override;
    virtual void menuBackCallback(eng::Ref* sender);
    virtual void menuRateCallback(eng::Ref* sender);
    // The screen's background, or null for none; here the tiled picture.
    virtual eng::Node* createViewBackground();

    eng::TableView* getTableView() const;
    const std::vector<std::unique_ptr<CustomTableViewData>>& getItems() const { return _items; }
    eng::Node* getButtonMenu() const { return _buttonMenu; }
    float getCellWidth() const { return _cellWidth; }
    float getCellHeight() const { return _cellHeight; }
    float getCellInset() const { return _cellInset; }

protected:
    SelectionScrollView() = default;
    ~SelectionScrollView() override;

    void createButtons();

    std::vector<std::unique_ptr<CustomTableViewData>> _items;
    bool _showBackButton = false;
    float _cellWidth = 0.f;
    float _cellHeight = 0.f;
    float _cellInset = 0.f;
    float _spacerWidth = 0.f;

private:
    eng::Node* _buttonMenu = nullptr;  // child
};
