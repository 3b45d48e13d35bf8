#include "game/world/BodyTag.h"

#include <memory>

#include <box2d/box2d.h>

BodyTag* BodyTag::of(const b2Body* body) {
    if (!body) return nullptr;
    // Box2D 2.4 has no const accessor for user data.
    return reinterpret_cast<BodyTag*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

BodyTag* BodyTag::attach(b2Body* body, int index, int tag, int kind) {
    if (!body) return nullptr;
    detach(body);
    auto record = std::make_unique<BodyTag>(index, tag, kind);
    // From here the body owns it; detach() gives it back.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(record.get());
    return record.release();
}

void BodyTag::detach(b2Body* body) {
    if (!body) return;
    std::unique_ptr<BodyTag> owned(of(body));
    body->GetUserData().pointer = 0;
}

void BodyTag::detachAll(b2World* world) {
    if (!world) return;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) detach(b);
}
