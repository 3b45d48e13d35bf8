#pragma once
#include "engine/scene/Node.h"

namespace eng {

// One cell of a TableView. The table places it and keeps its index; the
// data source fills it with children. A cell that scrolls out of view is
// kept for re-use (TableView::dequeueCell) with its index reset.
class TableViewCell : public Node {
public:
    static constexpr int kInvalidIndex = -1;

    static TableViewCell* create();

    int getIdx() const { return _idx; }
    void setIdx(int idx) { _idx = idx; }
    // Forgets the index (the cell is free).
    void reset() { _idx = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    int _idx = kInvalidIndex;
};

}  // namespace eng
