#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace eng {

// One finger on the screen. The dispatcher keeps one Touch per active finger
// from the moment it goes down until it lifts; listeners may retain it.
// Locations are kept in view coordinates (origin top-left, y down) and
// converted to GL coordinates (origin bottom-left, y up) with the height of
// the view at the time of the sample.
class Touch : public Ref {
public:
    static Touch* create();

    // Small id (0..9) that stays the same for the life of this finger.
    int getID() const { return _id; }

    Vec2 getLocation() const { return toGL(_point); }
    Vec2 getPreviousLocation() const { return toGL(_previousPoint); }
    Vec2 getStartLocation() const { return toGL(_startPoint); }
    // Movement since the previous sample, in GL coordinates (y up).
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _previousPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

    // The first call of a touch sets the start, previous and current point;
    // later calls move the current point and keep the one before as previous.
    void setTouchInfo(int id, float viewX, float viewY, float viewHeight);
    // Same, with the height of the Director's window.
    void setTouchInfo(int id, float viewX, float viewY);
    // Makes the next setTouchInfo start a fresh touch (the dispatcher reuses
    // Touch objects nobody else holds).
    void reset();

private:
    Touch() = default;
    Vec2 toGL(const Vec2& p) const { return {p.x, _viewHeight - p.y}; }

    int _id = -1;
    bool _started = false;
    float _viewHeight = 0.f;
    Vec2 _point, _previousPoint, _startPoint;
};

}  // namespace eng
