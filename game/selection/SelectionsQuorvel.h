#pragma once
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "game/selection/SelectionScrollView.h"

namespace eng {
class Layer;
class Ref;
}  // namespace eng
class TerrainSectionDef;

// The common base of the ride and terrain screens: the lock rule for coin
// priced items, the purchase dialog for a touched locked card and the
// purchase itself once the dialog confirms it. The live world behind the
// cards is the background, so it draws none of its own.
class SelectionsQuorvel : public SelectionScrollView {
public:
    static constexpr int kPurchaseDialogTag = 0;

    // An open item was touched; the subclasses say what that means.
    virtual void onItemSelection(CustomTableViewData* data);
    virtual std::string getTitle();

    void initLock(CustomTableViewData* data, int index, Json::Value item) override;
    using SelectionScrollView::tableCellTouched;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell,
                          CustomTableViewData* data) override;
    eng::Node* createViewBackground() override;
    void menuRateCallback(eng::Ref* sender) override;

    // Heard from the purchase dialog when the player confirms.
    void onOkCancelDialogBuy(eng::Ref* sender);

    int getTouchedCellIndex() const { return touchedCellIndex; }
    bool isSelectionInProgress() const { return selectionInProgress; }

    // The scene dressing both wrappers share: music, the level's backdrop and
    // the showroom world with the current ride standing in it. The world
    // keeps pointers to its sections: `sections` must live as long as it.
    static void addShowroom(eng::Layer* wrapper,
                            std::vector<std::unique_ptr<TerrainSectionDef>>& sections);

protected:
    SelectionsQuorvel();
    ~SelectionsQuorvel() override;

    // Adds a listener calling onBackKey when the back key is released.
    void enableKeys();
    virtual void onBackKey() {}
    // Scrolls the row so the card of the item with this key stands where the
    // first one does: the keys' focus starts on the current ride or terrain.
    void bringItemForward(const std::string& key);
    // Redraws the card at a table index.
    void redrawCell(int cellIndex);

    int touchedCellIndex = 0;
    bool selectionInProgress = false;
};
