/*
 * Stores a finger's samples as view-space points; the getters flip y on request, using the height
 * from the latest sample for all three points.
 */
#include "engine/events/Touch.h"

#include "engine/director/Director.h"

namespace eng {

Touch* Touch::create() {
    auto* touch = new Touch;
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(int id, float viewX, float viewY, float viewHeight) {
    _id = id;
    _viewHeight = viewHeight;
    if (!_started) {
        _started = true;
        _startPoint = _previousPoint = _point = {viewX, viewY};
        return;
    }
    // Samples at y 10, 14, 20 leave previous 14, current 20, start 10.
    _previousPoint = _point;
    _point = {viewX, viewY};
}

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    setTouchInfo(id, viewX, viewY, Director::getInstance()->getWinSize().height);
}

void Touch::reset() {
    _id = -1;
    _started = false;
    _point = _previousPoint = _startPoint = Vec2::ZERO;
}

}  // namespace eng
