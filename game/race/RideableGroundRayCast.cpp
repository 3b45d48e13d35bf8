#include "game/race/RideableGroundRayCast.h"

#include <algorithm>

namespace {
// The world's category: ground, props, section sensors.
constexpr uint16 kWorldCategory = 0x0001;
}  // namespace

float RideableGroundRayCast::ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) {
    if (f->IsSensor() || !(f->GetFilterData().categoryBits & kWorldCategory)) return -1.0f;
    if (_ignored && std::find(_ignored->begin(), _ignored->end(), f->GetBody()) != _ignored->end()) return -1.0f;
    fixture = f;
    point = p;
    normal = n;
    return fraction;  // nearer hits only from now on
}
