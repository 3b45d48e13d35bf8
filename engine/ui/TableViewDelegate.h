#pragma once

namespace eng {

class TableView;
class TableViewCell;

// Hears what happens in a TableView. Not retained by the table.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // A tap on a cell: the finger went down and up on it without dragging.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The finger went down on a cell / left it (it lifted or started a drag).
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The content moved.
    virtual void scrollViewDidScroll(TableView* /*table*/) {}
    // Kept for owners that also handle zooming; the table never zooms.
    virtual void scrollViewDidZoom(TableView* /*table*/) {}
};

}  // namespace eng
