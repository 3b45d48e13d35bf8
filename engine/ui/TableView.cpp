/*
 * Scrolls a horizontal row of cells, keeping only those in view alive and re-using the ones that
 * leave. reloadData asks the data source for widths and builds the table of left edges, from which
 * positions and hits are computed. Touches, setContentOffset and update all move the row through
 * applyOffset, which places the container, refreshes the cells and tells the delegate. update runs
 * the motion state: dragging, coasting, springing back from an end or gliding to a chosen cell. A
 * touch that stays within the drag threshold taps a cell, and keys reach cells by index.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace eng {

namespace {
// Speed kept per 1/60 s while coasting, and while coasting past an end.
constexpr float kFriction = 0.95f;
constexpr float kOutOfBoundsFriction = 0.6f;
// Below this speed (points per second) coasting stops.
constexpr float kMinSpeed = 10.f;
// Share of the remaining way covered per second while springing back.
constexpr float kBounceRate = 12.f;
// Distance from the target at which a spring or glide counts as arrived and jumps the rest.
constexpr float kBounceDone = 0.5f;
// Past an end the row follows the finger at half speed.
constexpr float kDragResistance = 0.5f;
// Free cells kept for re-use; more are dropped.
constexpr std::size_t kMaxFreeCells = 16;
// More cells than this is a broken data source; the rest are ignored.
constexpr int kMaxCells = 1000000;

bool finite(float v) { return std::isfinite(v); }
}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    if (!table->initWithViewSize(dataSource, viewSize)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

TableView::~TableView() = default;

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!Layer::init()) return false;
    _dataSource = dataSource;
    // The container does not exist yet, so this only stores the size and asks for no cells.
    setViewSize(viewSize);
    _container = Node::create();
    addChild(_container);
    _cellsFreed.reserve(kMaxFreeCells + 1);

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _listener, this);
    // Coasting, springing back and gliding advance only in update.
    scheduleUpdate();
    return true;
}

void TableView::setViewSize(const Size& size) {
    Size s = size;
    // A size that is negative or not finite would spoil the offset limits, so it becomes 0.
    if (!finite(s.width) || s.width < 0.f) s.width = 0.f;
    if (!finite(s.height) || s.height < 0.f) s.height = 0.f;
    setContentSize(s);
    if (_container) refreshVisibleCells();
}

float TableView::minContentOffset() const {
    // A view of 300 over a content of 500 can move to -200. Content narrower than the view gives 0
    // rather than a positive limit.
    return std::min(0.f, getContentSize().width - getContentWidth());
}

void TableView::reloadData() {
    // Live cells carry indexes of the old data, so they all go before the new count is read. Those
    // that fit in the pool can be dequeued again below.
    freeAllCells();
    int count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    if (count < 0) count = 0;
    if (count > kMaxCells) {
        log("TableView: %d cells asked for, showing %d", count, kMaxCells);
        count = kMaxCells;
    }
    _cellCount = count;
    // One entry more than there are cells: widths 100, 50 and 80 give 0, 100, 150, 230. The width
    // of cell i is then the difference of entries i and i + 1, for the last cell too.
    _positions.resize(std::size_t(count) + 1);
    _cellsUsed.reserve(std::size_t(count));
    float x = 0.f;
    for (int i = 0; i < count; ++i) {
        _positions[std::size_t(i)] = x;
        float w = _dataSource->tableCellSizeForIndex(this, i).width;
        if (!finite(w) || w < 0.f) {
            log("TableView: cell %d has width %f, using 0", i, double(w));
            w = 0.f;
        }
        x += w;
    }
    _positions[std::size_t(count)] = x;
    _state = State::Idle;
    _velocity = 0.f;
    // The old offset is kept as far as the new content allows, and this call also creates the
    // cells in view.
    applyOffset(std::clamp(_offset, minContentOffset(), maxContentOffset()));
}

int TableView::indexFromOffset(float contentX) const {
    if (_cellCount <= 0) return -1;
    // The last cell whose left edge is at or before contentX.
    auto it = std::upper_bound(_positions.begin(), _positions.begin() + _cellCount, contentX);
    int idx = int(it - _positions.begin()) - 1;
    return std::clamp(idx, 0, _cellCount - 1);
}

// A binary search, which relies on _cellsUsed being sorted by index. Gives null for a cell that is
// not live at the moment.
TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = std::lower_bound(_cellsUsed.begin(), _cellsUsed.end(), idx,
                               [](const TableViewCell* c, int i) { return c->getIdx() < i; });
    return (it != _cellsUsed.end() && (*it)->getIdx() == idx) ? *it : nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    // The table keeps the reference here until addCell has taken the cell over, as the caller gets
    // only a bare pointer. Another dequeue replaces it.
    _dequeued = std::move(_cellsFreed.back());
    _cellsFreed.pop_back();
    return _dequeued.get();
}

void TableView::freeCellAt(std::size_t usedIndex) {
    TableViewCell* cell = _cellsUsed[usedIndex];
    // A cell under the finger loses its highlight before it goes, so a later lift cannot tap a
    // cell that now shows something else.
    if (cell == _touchedCell) {
        if (_delegate) _delegate->tableCellUnhighlight(this, cell);
        _touchedCell = nullptr;
    }
    _cellsUsed.erase(_cellsUsed.begin() + std::ptrdiff_t(usedIndex));
    // The pool takes its reference before the container lets go. reset also has to come before the
    // removal, which may destroy a cell the full pool did not accept.
    if (_cellsFreed.size() < kMaxFreeCells) _cellsFreed.emplace_back(cell);
    cell->reset();
    _container->removeChild(cell, true);
}

void TableView::freeAllCells() {
    while (!_cellsUsed.empty()) freeCellAt(_cellsUsed.size() - 1);
}

void TableView::addCell(int idx) {
    TableViewCell* cell = _dataSource ? _dataSource->tableCellAtIndex(this, idx) : nullptr;
    // With no cell the index stays a gap, and the next refresh asks for it again.
    if (!cell) {
        _dequeued.reset();
        return;
    }
    // Holds the cell across the handover, since dropping _dequeued may release the only other
    // reference before the container takes it.
    RefPtr<TableViewCell> keep(cell);
    _dequeued.reset();
    // A data source that hands back a live cell moves it.
    auto live = std::find(_cellsUsed.begin(), _cellsUsed.end(), cell);
    // Taken out of the list before its index changes, so the order the searches need is not
    // broken.
    if (live != _cellsUsed.end()) _cellsUsed.erase(live);
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0.f, 0.f));
    cell->setPosition(_positions[std::size_t(idx)], 0.f);
    if (cell->getParent() != _container) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        _container->addChild(cell);
    }
    // Inserts at the sorted place, because cells may be added on either side of the live ones.
    auto at = std::lower_bound(_cellsUsed.begin(), _cellsUsed.end(), idx,
                               [](const TableViewCell* c, int i) { return c->getIdx() < i; });
    _cellsUsed.insert(at, cell);
}

void TableView::refreshVisibleCells() {
    if (_cellCount <= 0) {
        freeAllCells();
        return;
    }
    // With edges 0, 100, 150, 230, a total of 330 and a view of 200, an offset of -120 shows 120
    // to 320, which is cells 1 to 3. At offset -30 the right edge is 230, exactly where cell 3
    // starts, so the range is 0 to 2.
    const float left = -_offset;
    const float right = left + getContentSize().width;
    const int first = indexFromOffset(left);
    // A cell starting exactly at the right edge is not in view.
    int last = indexFromOffset(right);
    if (last > first && _positions[std::size_t(last)] >= right) --last;

    // Runs backwards because freeCellAt erases from the list. Freeing comes before adding, so
    // cells that just left the view can be dequeued for those coming in.
    for (std::size_t i = _cellsUsed.size(); i-- > 0;) {
        int idx = _cellsUsed[i]->getIdx();
        if (idx < first || idx > last) freeCellAt(i);
    }
    for (int idx = first; idx <= last; ++idx)
        if (!cellAtIndex(idx)) addCell(idx);
}

// Rebuilds the cell only if it is live; others are asked for when they come into view. Its width
// is not read again, as the edges change only in reloadData.
void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= _cellCount) return;
    for (std::size_t i = 0; i < _cellsUsed.size(); ++i) {
        if (_cellsUsed[i]->getIdx() != idx) continue;
        freeCellAt(i);
        addCell(idx);
        return;
    }
}

void TableView::applyOffset(float offset) {
    // Limits are left to the callers, since drags and coasting may go past an end; only a value
    // that is not finite is replaced.
    if (!finite(offset)) offset = 0.f;
    _offset = offset;
    _container->setPosition(_offset, 0.f);
    refreshVisibleCells();
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void TableView::setContentOffset(float offset) {
    // Stops a glide or coast in progress, but a finger that is down goes on dragging from the new
    // offset.
    _state = _touch ? State::Dragging : State::Idle;
    _velocity = 0.f;
    applyOffset(std::clamp(finite(offset) ? offset : 0.f, minContentOffset(), maxContentOffset()));
}

bool TableView::outOfBounds() const {
    return _offset > maxContentOffset() || _offset < minContentOffset();
}

float TableView::nearestBound() const {
    return std::clamp(_offset, minContentOffset(), maxContentOffset());
}

bool TableView::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

TableViewCell* TableView::cellAtPoint(const Vec2& worldPoint) const {
    if (_cellCount <= 0) return nullptr;
    float x = _container->convertToNodeSpace(worldPoint).x;
    // indexFromOffset clamps, so without this check a point beyond the row would hit the first or
    // last cell.
    if (x < 0.f || x >= getContentWidth()) return nullptr;
    return cellAtIndex(indexFromOffset(x));
}

bool TableView::onTouchBegan(Touch* touch, Event*) {
    // A single touch is followed at a time; the others are left unclaimed.
    if (!touch || _touch || !isShown() || !isRunning()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    if (!Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return false;
    _touch = touch;
    _touchMoved = false;
    _pendingDrag = 0.f;
    // Touching a moving row stops it at once.
    _velocity = 0.f;
    _state = State::Dragging;
    _touchedCell = cellAtPoint(touch->getLocation());
    if (_touchedCell && _delegate) _delegate->tableCellHighlight(this, _touchedCell);
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event*) {
    if (touch != _touch) return;
    if (!_touchMoved) {
        Vec2 moved = touch->getLocation() - touch->getStartLocation();
        // Movement in either direction ends the tap, though only the horizontal part scrolls.
        if (std::fabs(moved.x) < kDragThreshold && std::fabs(moved.y) < kDragThreshold) return;
        _touchMoved = true;
        if (_touchedCell && _delegate) _delegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
        // The part of the way inside the threshold counts too.
        float delta = touch->getLocation().x - touch->getStartLocation().x;
        _pendingDrag += delta;
        applyOffset(_offset + (outOfBounds() ? delta * kDragResistance : delta));
        return;
    }
    float delta = touch->getDelta().x;
    // Full finger travel is gathered for the speed, even where the row moves less. Past an end, a
    // delta of 10 adds 10 here but shifts the row by 5.
    _pendingDrag += delta;
    applyOffset(_offset + (outOfBounds() ? delta * kDragResistance : delta));
}

void TableView::endTouch() {
    _touch = nullptr;
    _touchMoved = false;
    _touchedCell = nullptr;
    _pendingDrag = 0.f;
}

void TableView::onTouchEnded(Touch* touch, Event*) {
    if (touch != _touch) return;
    RefPtr<TableView> keep(this);
    // Read before endTouch clears both fields.
    TableViewCell* tapped = _touchMoved ? nullptr : _touchedCell;
    if (_touchMoved) {
        float dt = Director::getInstance()->getDeltaTime();
        // Folds in movement that arrived after the last update, with the same blend as there. A
        // speed of 300 and 10 points in 0.02 s give 150 + 250 = 400.
        if (_pendingDrag != 0.f && dt > 0.f) _velocity = 0.5f * _velocity + 0.5f * _pendingDrag / dt;
        _state = State::Decelerating;
    } else {
        _velocity = 0.f;
        _state = outOfBounds() ? State::Bouncing : State::Idle;
    }
    // The touch is cleared before the delegate hears of the tap, because scrollToCell refuses to
    // run while one is held.
    endTouch();
    if (tapped && _delegate) {
        RefPtr<TableViewCell> keepCell(tapped);
        _delegate->tableCellUnhighlight(this, tapped);
        _delegate->tableCellTouched(this, tapped);
    }
}

void TableView::onTouchCancelled(Touch* touch, Event*) {
    if (touch != _touch) return;
    if (_touchedCell && _delegate) _delegate->tableCellUnhighlight(this, _touchedCell);
    // Must come before settle, whose scrollToCell does nothing while a touch is set.
    endTouch();
    _velocity = 0.f;
    if (outOfBounds())
        _state = State::Bouncing;
    else
        settle();
}

void TableView::update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.f) || !finite(dt)) return;
    const float frames = dt * 60.f;
    switch (_state) {
    case State::Idle:
        return;
    case State::Dragging:
        // Speed of the finger, smoothed over the last frames.
        if (_touchMoved) _velocity = 0.5f * _velocity + 0.5f * _pendingDrag / dt;
        _pendingDrag = 0.f;
        return;
    case State::Decelerating: {
        bool out = outOfBounds();
        // Raising to the number of 60ths makes the slowing independent of the frame rate: a step
        // of 1/30 s keeps 0.95 squared, about 0.90.
        _velocity *= std::pow(out ? kOutOfBoundsFriction : kFriction, frames);
        if (!finite(_velocity)) _velocity = 0.f;
        if (std::fabs(_velocity) < kMinSpeed) {
            _velocity = 0.f;
            if (out)
                _state = State::Bouncing;
            else
                settle();
            return;
        }
        applyOffset(_offset + _velocity * dt);
        return;
    }
    case State::Seeking:
    case State::Bouncing: {
        // The nearest bound is worked out anew on each step, so a change of size or content moves
        // the goal of a bounce.
        float target = _state == State::Seeking ? _seekOffset : nearestBound();
        float gap = target - _offset;
        if (std::fabs(gap) <= kBounceDone) {
            const bool bounced = _state == State::Bouncing;
            _state = State::Idle;
            applyOffset(target);
            // Back from beyond an end: still settle on a card.
            if (bounced) settle();
            return;
        }
        // At 1/60 s the share is 12 / 60 = 0.2, so a gap of 100 shrinks to 80. The cap of 1 keeps
        // a long frame from overshooting the target.
        applyOffset(_offset + gap * std::min(1.f, dt * kBounceRate));
        return;
    }
    }
}

void TableView::setSnapRange(int first, int last) {
    _snapFirst = first;
    _snapLast = last;
}

int TableView::nearestSnapCell() const {
    // The range is trimmed to existing cells. A negative first turns snapping off, and -1 also
    // means no cell is left in range.
    const int first = std::max(0, _snapFirst), last = std::min(_cellCount - 1, _snapLast);
    if (_snapFirst < 0 || first > last) return -1;
    const float middle = getContentSize().width * 0.5f - _offset;
    int best = first;
    float bestGap = 0.f;
    for (int i = first; i <= last; ++i) {
        const float mid = (_positions[std::size_t(i)] + _positions[std::size_t(i) + 1]) * 0.5f;
        const float gap = std::fabs(mid - middle);
        // With edges 0, 100, 150, 230, a view of 100 and an offset of -60, the middle is at 110.
        // The cell centres 50, 125 and 190 are 60, 15 and 80 away, so cell 1 wins. A tie keeps the
        // lower index.
        if (i == first || gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

void TableView::settle() {
    // Idle comes first, so the row simply rests when there is no cell to snap to.
    _state = State::Idle;
    const int idx = nearestSnapCell();
    if (idx < 0) return;
    scrollToCell(idx);
    // Already there: nothing to glide.
    if (_state == State::Seeking && std::fabs(_seekOffset - _offset) <= kBounceDone) _state = State::Idle;
}

void TableView::scrollToCell(int idx) {
    if (idx < 0 || idx >= _cellCount || _touch) return;
    const float left = _positions[std::size_t(idx)];
    const float width = _positions[std::size_t(idx) + 1] - left;
    // For a view of 100 and a cell from 100 to 150 this is 50 - 125 = -75, the offset that brings
    // the cell's centre to the middle of the view.
    float target = getContentSize().width * 0.5f - (left + width * 0.5f);
    // What the cell shows may sit off its middle (a margin on one side):
    // centre that instead.
    if (TableViewCell* cell = cellAtIndex(idx)) {
        const Rect shown = FocusNavigator::worldRectOfShown(cell);
        // Window distance covered by one point of the table, used to turn the gap back into
        // offset. A middle at 400, contents centred at 440 and a unit of 2 shift the offset by
        // -20. A unit of zero or less keeps the plain target.
        const float unit = convertToWorldSpace(Vec2(1.f, 0.f)).x - convertToWorldSpace(Vec2(0.f, 0.f)).x;
        const float middle = convertToWorldSpace(Vec2(getContentSize().width * 0.5f, 0.f)).x;
        if (shown.size.width > 0.f && unit > 0.f) target = _offset + (middle - shown.getMidX()) / unit;
    }
    // Cells near an end may not reach the middle, as the row stops at its limits.
    _seekOffset = std::clamp(target, minContentOffset(), maxContentOffset());
    _velocity = 0.f;
    _state = State::Seeking;
}

void TableView::onEnter() {
    Layer::onEnter();
    FocusNavigator::getInstance()->addSource(this);
}

TableViewCell* TableView::cellForFocusKey(const void* key) const {
    // Undoes the + 1 of collectFocusTargets, which keeps the key of cell 0 from being a null
    // pointer. A cell scrolled out of view gives null.
    const int idx = int(reinterpret_cast<intptr_t>(key)) - 1;
    return cellAtIndex(idx);
}

void TableView::collectFocusTargets(std::vector<FocusTarget>& out) {
    if (!isShown()) return;
    const float middle = convertToWorldSpace(Vec2(getContentSize().width * 0.5f, 0.f)).x;
    // The list may already hold targets of other sources, so this table's own start here.
    std::size_t first = out.size();
    float nearest = 0.f;
    std::size_t preferred = first;
    for (TableViewCell* cell : _cellsUsed) {
        if (!cell->isVisible() || cell->getChildren().empty()) continue;  // an empty spacer
        FocusTarget target;
        // Keyed by index: cells are re-used for other indices as the row moves.
        target.key = reinterpret_cast<const void*>(intptr_t(cell->getIdx()) + 1);
        target.rect = FocusNavigator::worldRectOfShown(cell);
        if (target.rect.size.width <= 0.f) continue;
        const float d = std::fabs(target.rect.getMidX() - middle);
        // The target nearest the middle of the view is remembered and marked preferred after the
        // loop; the first one added sets the mark to beat.
        if (out.size() == first || d < nearest) {
            nearest = d;
            preferred = out.size();
        }
        out.push_back(target);
    }
    // False when nothing was added, since preferred then equals the size of the list.
    if (preferred < out.size()) out[preferred].preferred = true;
}

void TableView::focusPressBegan(const void* key) {
    TableViewCell* cell = cellForFocusKey(key);
    if (cell && !_touch && _delegate) _delegate->tableCellHighlight(this, cell);
}

void TableView::focusPressEnded(const void* key, bool fire) {
    TableViewCell* cell = cellForFocusKey(key);
    // The cell is looked up again at release, so a press whose cell has left the view ends without
    // a tap.
    if (!cell || _touch || !_delegate) return;
    // The delegate may remove the table or rebuild its cells, so both are held through the calls.
    RefPtr<TableView> keep(this);
    RefPtr<TableViewCell> keepCell(cell);
    _delegate->tableCellUnhighlight(this, cell);
    if (fire) _delegate->tableCellTouched(this, cell);
}

void TableView::focusMovedTo(const void* key) {
    // A key that no longer matches a cell in the data is ignored by the range check there.
    scrollToCell(int(reinterpret_cast<intptr_t>(key)) - 1);
}

void TableView::onExit() {
    FocusNavigator::getInstance()->removeSource(this);
    // The highlight is undone before endTouch forgets which cell had it.
    if (_touchedCell && _delegate) _delegate->tableCellUnhighlight(this, _touchedCell);
    endTouch();
    // With the touch gone the row cannot stay in Dragging; if it was pulled past an end, it is
    // left ready to spring back.
    if (_state == State::Dragging) _state = outOfBounds() ? State::Bouncing : State::Idle;
    Layer::onExit();
}

}  // namespace eng
