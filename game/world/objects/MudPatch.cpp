#include "game/world/objects/MudPatch.h"

#include <cmath>

MudPatch* MudPatch::create() {
    auto* object = new MudPatch();
    object->autorelease();
    return object;
}

float MudPatch::getDrag() const {
    if (!body) return 0.f;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor()) continue;
        const float drag = f->GetFriction();
        return std::isfinite(drag) && drag > 0.f ? drag : kDefaultDrag;
    }
    return 0.f;
}

void MudPatch::OnAfterStep() {
    if (!body) return;
    const float drag = getDrag();
    if (!(drag > 0.f)) return;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        b2Body* other = edge->other;
        if (!other || other->GetType() != b2_dynamicBody) continue;
        // Only solid parts wade: the rider's sensors pass through.
        const b2Fixture* theirs =
            contact->GetFixtureA()->GetBody() == other ? contact->GetFixtureA() : contact->GetFixtureB();
        if (theirs->IsSensor()) continue;
        // A force for the next step: F = -k m v, a torque the same way on spin.
        other->ApplyForceToCenter(-drag * other->GetMass() * other->GetLinearVelocity(), true);
        other->ApplyTorque(-drag * kSpinShare * other->GetInertia() * other->GetAngularVelocity(), true);
    }
}
