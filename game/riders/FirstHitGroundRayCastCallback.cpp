#include "game/riders/FirstHitGroundRayCastCallback.h"

float FirstHitGroundRayCastCallback::ReportFixture(b2Fixture* f, const b2Vec2& p,
                                                   const b2Vec2& normal, float fraction) {
    if (f->GetBody()->GetType() != b2_staticBody) return -1.0f;
    hit = true;
    point = p;
    fixture = f;
    // Clip the ray here: only nearer fixtures are reported from now on.
    return fraction;
}
