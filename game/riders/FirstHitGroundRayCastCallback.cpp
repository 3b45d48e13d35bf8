#include "game/riders/FirstHitGroundRayCastCallback.h"

#include "game/world/BodyTag.h"

float FirstHitGroundRayCastCallback::ReportFixture(b2Fixture* f, const b2Vec2& p,
                                                   const b2Vec2& normal, float fraction) {
    // Coins and the tall section-entry sensors are static too: a clod
    // landing on them would hang in mid-air. Only what the wheels ride counts.
    if (f->IsSensor()) return -1.0f;
    const BodyTag* tag = BodyTag::of(f->GetBody());
    if (!tag || (tag->kind != BodyTag::kGround && tag->kind != BodyTag::kBridgePlank &&
                 tag->kind != BodyTag::kRamp))
        return -1.0f;
    hit = true;
    point = p;
    fixture = f;
    // Clip the ray here: only nearer fixtures are reported from now on.
    return fraction;
}
