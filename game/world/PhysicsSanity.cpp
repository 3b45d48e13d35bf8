#include "game/world/PhysicsSanity.h"

#include <box2d/box2d.h>

#include <cmath>

const b2Body* PhysicsSanity::firstNonFiniteBody(const b2World& world) {
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        const b2Vec2& p = b->GetPosition();
        const b2Vec2& v = b->GetLinearVelocity();
        // One sum: any NaN or infinity among the six makes it non-finite (a
        // sum of finite values can overflow too, which is as bad).
        if (!std::isfinite(p.x + p.y + b->GetAngle() + v.x + v.y + b->GetAngularVelocity())) return b;
    }
    return nullptr;
}
