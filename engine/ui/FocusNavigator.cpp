/*
 * Keeps one focus, a source and a key, and turns direction and press keys into calls on the source
 * that owns the focused target. Nearly everything goes through getFocus(), which gathers the
 * targets that can be focused at that moment and picks a default when the old focus is not among
 * them. The modal stack decides which sources take part and remembers the focus to return to.
 * Sources and layers are held as plain pointers, so they must be removed before they are
 * destroyed.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/FocusHighlight.h"

namespace eng {

namespace {

// Comparisons with NaN are false, so one bad rectangle could upset the choice of the nearest
// target; empty ones, such as Rect::ZERO from worldRectOf(), are dropped too.
bool finiteRect(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width > 0.f && r.size.height > 0.f;
}

// Distance between the intervals [a0, a1] and [b0, b1]; 0 when they overlap.
float intervalGap(float a0, float a1, float b0, float b1) {
    // [0, 10] and [14, 20] are 4 apart, in either order.
    if (b0 > a1) return b0 - a1;
    if (a0 > b1) return a0 - b1;
    return 0.f;
}

float distanceSquared(const Rect& r, const Vec2& p) {
    const float dx = r.getMidX() - p.x, dy = r.getMidY() - p.y;
    return dx * dx + dy * dy;
}

}  // namespace

FocusNavigator* FocusNavigator::getInstance() {
    // Never destroyed: nodes that unregister at exit must still find it.
    static FocusNavigator* instance = new FocusNavigator();
    return instance;
}

FocusNavigator::FocusNavigator() {
    _sources.reserve(32);
    _modals.reserve(8);
    _candidates.reserve(64);
    _scratch.reserve(32);
}

// A second registration is ignored, so one removeSource() is enough to forget the source.
void FocusNavigator::addSource(FocusSource* source) {
    if (!source || std::find(_sources.begin(), _sources.end(), source) != _sources.end()) return;
    _sources.push_back(source);
}

// Clears each place that could lead back to the source: the focus, the focus saved by open modals
// and the press. The press is dropped without focusPressEnded(), so the source gets no call while
// it is leaving.
void FocusNavigator::removeSource(FocusSource* source) {
    auto it = std::find(_sources.begin(), _sources.end(), source);
    if (it == _sources.end()) return;
    _sources.erase(it);
    if (_focus.source == source) _focus = Focus();
    for (Modal& m : _modals)
        if (m.before.source == source) m.before = Focus();
    if (_pressSource == source) {
        _pressSource = nullptr;
        _pressKey = nullptr;
    }
}

void FocusNavigator::pushModal(Node* layer) {
    if (!layer) return;
    for (const Modal& m : _modals)
        if (m.layer == layer) return;
    // A press begun under the new layer must not fire when the key comes up over it.
    cancelPress();
    Modal m;
    m.layer = layer;
    // _focus itself stays as it is; the next getFocus() finds it outside the new layer and picks a
    // target inside.
    m.before = _focus;
    _modals.push_back(m);
}

void FocusNavigator::popModal(Node* layer) {
    for (std::size_t i = _modals.size(); i-- > 0;) {
        if (_modals[i].layer != layer) continue;
        const bool wasTop = i + 1 == _modals.size();
        Focus before = _modals[i].before;
        _modals.erase(_modals.begin() + std::ptrdiff_t(i));
        if (wasTop) {
            cancelPress();
            // Assigned directly, so focusMovedTo() is not called; if that target can no longer be
            // focused, the next getFocus() replaces it.
            _focus = before;
        } else if (i < _modals.size()) {
            // A dialog under the top one went: the one above it returns to
            // what this one came back to.
            _modals[i].before = before;
        }
        return;
    }
}

Node* FocusNavigator::getActiveModal() const { return _modals.empty() ? nullptr : _modals.back().layer; }

Node* FocusNavigator::nearestModal(const Node* node) const {
    for (const Node* n = node; n; n = n->getParent())
        for (const Modal& m : _modals)
            if (m.layer == n) return m.layer;
    return nullptr;
}

bool FocusNavigator::isEligible(FocusSource* source) const {
    Node* owner = source->getFocusOwner();
    if (!owner || !owner->isRunning()) return false;
    // A hidden ancestor hides the owner too, so the whole chain is checked.
    for (const Node* n = owner; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // The innermost modal around the owner must be the top one. With no modal open both sides are
    // null, and sources outside any layer pass.
    return nearestModal(owner) == getActiveModal();
}

void FocusNavigator::gather() {
    _candidates.clear();
    // A source may be asked while others come and go: work on indices.
    for (std::size_t i = 0; i < _sources.size(); ++i) {
        FocusSource* source = _sources[i];
        if (!isEligible(source)) continue;
        _scratch.clear();
        source->collectFocusTargets(_scratch);
        for (const FocusTarget& t : _scratch)
            if (t.key && finiteRect(t.rect)) _candidates.push_back(Candidate{source, t});
    }
}

// Matches by source and key, not by rectangle, so the focus follows a target that moves or changes
// size.
int FocusNavigator::findCandidate(const Focus& focus) const {
    if (!focus.source) return -1;
    for (std::size_t i = 0; i < _candidates.size(); ++i)
        if (_candidates[i].source == focus.source && _candidates[i].target.key == focus.key) return int(i);
    return -1;
}

int FocusNavigator::chooseDefault() const {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 middle(win.width * 0.5f, win.height * 0.5f);
    int best = -1;
    bool bestPreferred = false;
    float bestDistance = 0.f;
    for (std::size_t i = 0; i < _candidates.size(); ++i) {
        const FocusTarget& t = _candidates[i].target;
        const float d = distanceSquared(t.rect, middle);
        // A preferred target beats one that is not, however far from the middle; between equals
        // the nearer wins, and a tie keeps the earlier one.
        if (best < 0 || (t.preferred && !bestPreferred) ||
            (t.preferred == bestPreferred && d < bestDistance)) {
            best = int(i);
            bestPreferred = t.preferred;
            bestDistance = d;
        }
    }
    return best;
}

void FocusNavigator::setFocus(FocusSource* source, const void* key) {
    // Returning early keeps focusMovedTo() to real changes.
    if (_focus.source == source && _focus.key == key) return;
    // A press belongs to the target it began on, so moving the focus elsewhere lets go of it.
    if (_pressSource && (_pressSource != source || _pressKey != key)) cancelPress();
    _focus.source = source;
    _focus.key = key;
    if (source) source->focusMovedTo(key);
}

// Not a plain getter: it rebuilds _candidates and may move the focus. When nothing can be focused
// it leaves _focus alone, so the old target is found again if it comes back.
bool FocusNavigator::getFocus(FocusSource*& source, FocusTarget& target) {
    gather();
    int at = findCandidate(_focus);
    if (at < 0) {
        at = chooseDefault();
        if (at < 0) return false;
        // Copied, because setFocus() calls into the source, and a call back from there could
        // rebuild _candidates.
        const Candidate c = _candidates[std::size_t(at)];
        setFocus(c.source, c.target.key);
        source = c.source;
        target = c.target;
        return true;
    }
    source = _candidates[std::size_t(at)].source;
    target = _candidates[std::size_t(at)].target;
    return true;
}

void FocusNavigator::addDirectControl(Node* layer) {
    if (layer && std::find(_directControls.begin(), _directControls.end(), layer) == _directControls.end())
        _directControls.push_back(layer);
}

void FocusNavigator::removeDirectControl(Node* layer) {
    _directControls.erase(std::remove(_directControls.begin(), _directControls.end(), layer),
                          _directControls.end());
}

bool FocusNavigator::keysDriveMenus() const {
    // An open dialog takes the keys even while a direct-control layer is running beneath it.
    if (getActiveModal()) return true;
    for (const Node* layer : _directControls)
        if (layer->isRunning()) return false;
    return true;
}

bool FocusNavigator::move(Direction direction) {
    FocusSource* source = nullptr;
    FocusTarget current;
    if (!_highlightVisible) {
        showHighlight();
        return getFocus(source, current);
    }
    if (!getFocus(source, current)) return false;

    const Rect& from = current.rect;
    const Vec2 c(from.getMidX(), from.getMidY());
    int best = -1;
    float bestScore = 0.f;
    // These are the candidates getFocus() gathered just above.
    for (std::size_t i = 0; i < _candidates.size(); ++i) {
        const Candidate& cand = _candidates[i];
        if (cand.source == source && cand.target.key == current.key) continue;
        const Rect& r = cand.target.rect;
        const Vec2 p(r.getMidX(), r.getMidY());
        float along = 0.f, gap = 0.f, off = 0.f;
        switch (direction) {
            case Direction::Right: along = p.x - c.x; break;
            case Direction::Left: along = c.x - p.x; break;
            case Direction::Up: along = p.y - c.y; break;
            case Direction::Down: along = c.y - p.y; break;
        }
        // The margin of one point also keeps targets in the same row or column from counting as
        // ahead because of rounding.
        if (along <= 1.f) continue;  // not in that direction
        if (direction == Direction::Left || direction == Direction::Right) {
            gap = intervalGap(from.getMinY(), from.getMaxY(), r.getMinY(), r.getMaxY());
            off = std::fabs(p.y - c.y);
        } else {
            gap = intervalGap(from.getMinX(), from.getMaxX(), r.getMinX(), r.getMaxX());
            off = std::fabs(p.x - c.x);
        }
        // Straight ahead beats nearer but off to the side.
        const float score = along + 4.f * gap + 0.5f * off;
        if (best < 0 || score < bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    // There is no wrapping round: at the edge the focus stays put.
    if (best < 0) return false;
    const Candidate next = _candidates[std::size_t(best)];
    setFocus(next.source, next.target.key);
    return true;
}

void FocusNavigator::pressBegan() {
    FocusSource* source = nullptr;
    FocusTarget target;
    if (!_highlightVisible) {
        showHighlight();
        // Only settles the focus. No press is recorded, so the matching pressEnded() does nothing.
        getFocus(source, target);
        return;
    }
    // A repeated key down while a press is held is ignored.
    if (_pressSource || !getFocus(source, target)) return;
    _pressSource = source;
    _pressKey = target.key;
    source->focusPressBegan(target.key);
}

void FocusNavigator::pressEnded() {
    if (!_pressSource) return;
    FocusSource* source = _pressSource;
    const void* key = _pressKey;
    // Cleared before the source is called, so a cancelPress() made from inside that call finds
    // nothing and the press ends once.
    _pressSource = nullptr;
    _pressKey = nullptr;
    // Gathered afresh, since the target may have gone or been covered by a dialog while the key
    // was down; the source is then told false.
    gather();
    Focus pressed;
    pressed.source = source;
    pressed.key = key;
    // The press may open or close layers and change scenes: nothing of ours
    // is touched after it.
    source->focusPressEnded(key, findCandidate(pressed) >= 0);
}

void FocusNavigator::cancelPress() {
    if (!_pressSource) return;
    FocusSource* source = _pressSource;
    const void* key = _pressKey;
    _pressSource = nullptr;
    _pressKey = nullptr;
    source->focusPressEnded(key, false);
}

void FocusNavigator::setHighlightVisible(bool visible) {
    if (visible) {
        showHighlight();
    } else {
        _highlightVisible = false;
        cancelPress();
    }
}

void FocusNavigator::showHighlight() {
    _highlightVisible = true;
    if (!_highlight) _highlight = FocusHighlight::create();
    Director* director = Director::getInstance();
    // Set again whenever something else has become the Director's overlay.
    if (_highlight && director->getOverlay() != _highlight.get()) director->setOverlay(_highlight.get());
}

bool FocusNavigator::getHighlightRect(Rect& rect) {
    // In a race the keys ride: no menu to show a focus in.
    if (!_highlightVisible || !keysDriveMenus()) return false;
    FocusSource* source = nullptr;
    FocusTarget target;
    // Runs for each frame drawn, so when the focused target disappears the focus moves to a
    // default without a key being pressed.
    if (!getFocus(source, target)) return false;
    rect = target.rect;
    return true;
}

// The visibility of the node itself is not checked, only that of children used to measure a node
// of no size.
Rect FocusNavigator::worldRectOf(const Node* node) {
    if (!node) return Rect::ZERO;
    const Size& s = node->getContentSize();
    if (s.width <= 0.f || s.height <= 0.f) {
        Rect box;
        bool any = false;
        for (const Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            Rect r = worldRectOf(child);
            if (r.size.width <= 0.f || r.size.height <= 0.f) continue;
            // The first box is taken as it is; a union with the empty starting box could stretch
            // the result to the origin.
            box = any ? box.unionWithRect(r) : r;
            any = true;
        }
        return any ? box : Rect::ZERO;
    }
    const Vec2 corners[4] = {node->convertToWorldSpace(Vec2(0.f, 0.f)),
                             node->convertToWorldSpace(Vec2(s.width, 0.f)),
                             node->convertToWorldSpace(Vec2(0.f, s.height)),
                             node->convertToWorldSpace(Vec2(s.width, s.height))};
    // All four corners are needed once a node is rotated: 100 x 50 turned by 90 degrees gives a
    // box 50 wide and 100 high.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect FocusNavigator::worldRectOfShown(const Node* node) {
    if (!node || !node->isVisible()) return Rect::ZERO;
    // Only nodes without children are measured, so a 400 x 300 container holding one 80 x 30 label
    // gives the box of the label.
    if (node->getChildren().empty()) return worldRectOf(node);
    Rect box;
    bool any = false;
    for (const Node* child : node->getChildren()) {
        const Rect r = worldRectOfShown(child);
        if (r.size.width <= 0.f || r.size.height <= 0.f) continue;
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return any ? box : Rect::ZERO;
}

// Calls no source, even when a press is held. The highlight node is kept for reuse and draws
// nothing while _highlightVisible is false.
void FocusNavigator::reset() {
    _sources.clear();
    _modals.clear();
    _directControls.clear();
    _candidates.clear();
    _focus = Focus();
    _pressSource = nullptr;
    _pressKey = nullptr;
    _highlightVisible = false;
}

}  // namespace eng
