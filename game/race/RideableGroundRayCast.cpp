/*
 * Filters the fixtures Box2D reports along a ray and keeps the nearest rideable one. Returning -1
 * skips a fixture, while returning its fraction shortens the ray there, so the last hit stored is
 * the closest whatever the reporting order.
 */
#include "game/race/RideableGroundRayCast.h"

#include <algorithm>

#include "game/world/BodyTag.h"

namespace {
// The world's category: ground, props, section sensors.
constexpr uint16 kWorldCategory = 0x0001;
}  // namespace

float RideableGroundRayCast::ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) {
    if (f->IsSensor() || !(f->GetFilterData().categoryBits & kWorldCategory)) return -1.0f;
    const b2Body* body = f->GetBody();
    if (body->GetType() != b2_staticBody) {
        const BodyTag* tag = BodyTag::of(body);
        if (!tag || (tag->kind != BodyTag::kBridgePlank && tag->kind != BodyTag::kRamp)) return -1.0f;
    }
    if (_ignored && std::find(_ignored->begin(), _ignored->end(), body) != _ignored->end()) return -1.0f;
    fixture = f;
    point = p;
    normal = n;
    return fraction;  // nearer hits only from now on
}
