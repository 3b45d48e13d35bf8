#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/scene/Layer.h"
#include "engine/ui/FocusSource.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Touch;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A row of cells that scrolls sideways under the finger. Cells come from a
// data source and only those in view exist; the rest wait in a free list
// for re-use. A tap on a cell (down and up without dragging) goes to the
// delegate. A drag keeps its speed after the finger lifts and slows down;
// past either end the row gives way with resistance and springs back.
// Positioned by its lower-left corner; the view is its content size.
// Draws no clipping: give it the width of the window. Keys can focus the
// cells that show something; a focused cell glides to the middle and a
// key press on it reaches the delegate as a tap would.
class TableView : public Layer, public FocusSource {
public:
    enum class Direction { Horizontal };

    // How far (points) a finger may move before a touch becomes a drag.
    static constexpr float kDragThreshold = 7.f;

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate) { _delegate = delegate; }
    TableViewDelegate* getDelegate() const { return _delegate; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }

    // Asks the data source again for everything; keeps the offset where it
    // still fits.
    void reloadData();
    // Rebuilds one cell if it is in view (cells out of view are built when
    // they scroll in).
    void updateCellAtIndex(int idx);
    // A free cell, or null when none is waiting. It stays alive until the
    // data source hands it back from tableCellAtIndex.
    TableViewCell* dequeueCell();
    // The live cell for idx, or null when it is out of view.
    TableViewCell* cellAtIndex(int idx) const;

    // Offset of the content: 0 shows the first cell at the left edge,
    // negative values scroll to the right.
    float getContentOffset() const { return _offset; }
    void setContentOffset(float offset);
    float minContentOffset() const;
    float maxContentOffset() const { return 0.f; }
    float getContentWidth() const { return _positions.empty() ? 0.f : _positions.back(); }
    // The node holding the cells (moves with the offset).
    Node* getContainer() const { return _container; }

    bool isDragging() const { return _state == State::Dragging; }
    // True while the row moves on its own (deceleration, spring back or
    // gliding to a cell).
    bool isMovingByItself() const {
        return _state == State::Decelerating || _state == State::Bouncing ||
               _state == State::Seeking;
    }
    // Glides until the cell is in the middle of the view (as far as the
    // ends allow).
    void scrollToCell(int idx);
    // When the row comes to rest after a drag or a fling, it glides on to
    // centre the nearest cell of [first, last] (a carousel settling on a
    // card). first > last or negative: no snapping (the default).
    void setSnapRange(int first, int last);
    // The cell of the snap range whose middle is nearest the view's; -1
    // without a range.
    int nearestSnapCell() const;
    std::size_t liveCellCount() const { return _cellsUsed.size(); }
    std::size_t freeCellCount() const { return _cellsFreed.size(); }

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Keys' focus: the live cells that have content; the one nearest the
    // middle is preferred.
    Node* getFocusOwner() override { return this; }
    void collectFocusTargets(std::vector<FocusTarget>& out) override;
    void focusPressBegan(const void* key) override;
    void focusPressEnded(const void* key, bool fire) override;
    void focusMovedTo(const void* key) override;

protected:
    TableView() = default;

private:
    enum class State { Idle, Dragging, Decelerating, Bouncing, Seeking };

    int indexFromOffset(float contentX) const;
    TableViewCell* cellAtPoint(const Vec2& worldPoint) const;
    // Brings the live cells in line with the visible range.
    void refreshVisibleCells();
    void addCell(int idx);
    void freeCellAt(std::size_t usedIndex);
    void freeAllCells();
    void applyOffset(float offset);
    bool outOfBounds() const;
    float nearestBound() const;
    void endTouch();
    // Idle, or the glide to the nearest card when snapping.
    void settle();
    bool isShown() const;
    TableViewCell* cellForFocusKey(const void* key) const;

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::Horizontal;
    Node* _container = nullptr;  // child

    std::vector<float> _positions;          // left edge of each cell, plus the end
    std::vector<TableViewCell*> _cellsUsed;  // children of the container, by index
    std::vector<RefPtr<TableViewCell>> _cellsFreed;
    RefPtr<TableViewCell> _dequeued;  // kept alive until placed
    int _cellCount = 0;
    int _snapFirst = -1, _snapLast = -1;

    float _offset = 0.f;
    State _state = State::Idle;
    float _velocity = 0.f;     // points per second
    float _seekOffset = 0.f;   // where a glide to a cell ends
    float _pendingDrag = 0.f;  // dragged since the last frame
    Touch* _touch = nullptr;   // not retained; compared only
    bool _touchMoved = false;
    TableViewCell* _touchedCell = nullptr;  // live cell under the finger
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace eng
