#include "game/world/RaysCastCallback.h"

#include "game/world/BodyTag.h"

float RaysCastCallback::ReportFixture(b2Fixture* hit, const b2Vec2& hitPoint,
                                      const b2Vec2& hitNormal, float hitFraction) {
    const BodyTag* tag = BodyTag::of(hit->GetBody());
    if (!tag || tag->tag != BodyTag::kGroundTag) return 1.0f;
    fixture = hit;
    point = hitPoint;
    normal = hitNormal;
    fraction = hitFraction;
    // Clip the ray here so that only a closer ground hit can replace this one.
    return hitFraction;
}
