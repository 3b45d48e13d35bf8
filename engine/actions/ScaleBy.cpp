/*
 * Scales a node relative to the scale read in startWithTarget, each axis on its own.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_factorX = factorX;
    a->_factorY = factorY;
    a->autorelease();
    return a;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const {
    // A zero on either axis rules out the whole reverse, as 1 / factor is needed for both. A
    // factor of 4 reverses to 0.25.
    if (_factorX == 0.f || _factorY == 0.f) {
        noReverse("ScaleBy with a zero factor");
        return nullptr;
    }
    return create(_duration, 1.f / _factorX, 1.f / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!_target) return;
    // The blend is linear in the scale itself: start 2 with factor 3 ends at 6 and is 4 halfway.
    float endX = _startX * _factorX, endY = _startY * _factorY;
    _target->setScale(_startX + (endX - _startX) * t, _startY + (endY - _startY) * t);
}

}  // namespace eng
