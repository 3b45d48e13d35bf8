#pragma once
#include "engine/base/Size.h"

namespace eng {

class TableView;
class TableViewCell;

// What a TableView asks of whoever owns its content. Not retained by the
// table: the owner must outlive it (usually the table is its child).
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    // A filled cell for idx; take one from table->dequeueCell() when it
    // answers one, else create a fresh TableViewCell. A dequeued cell was
    // cleaned up when it left the view (its contents' actions and listeners
    // stopped): fill it anew.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace eng
