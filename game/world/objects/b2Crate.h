#pragma once
#include "game/world/objects/b2Sprite.h"

// An explosive crate: a hit harder than the threshold blows it up once (the
// sprite grows and plays the explosion, then the object is finished). The
// body stays solid until the object is removed.
class b2Crate : public b2Sprite {
public:
    static constexpr float kDefaultExplosionThreshold = 20.0f;  // N s, first normal impulse
    static constexpr const char* kExplosionSheet =
        "images/obj/Explosions/anim/explosion_frames.png";
    static constexpr const char* kExplosionSound = "sounds/tnt_explosion.mp3";
    static constexpr float kExplosionFrameTime = 0.1f;  // s
    static constexpr float kExplosionScale = 4.0f;

    static b2Crate* create();

    void PostSolveMe(b2Contact* contact, const b2ContactImpulse* impulse) override;
    unsigned contactInterest() const override { return kPostSolveContacts; }

    float getExplosionThreshold() const { return explosionThreshold; }
    void setExplosionThreshold(float t) { explosionThreshold = t; }

protected:
    b2Crate() = default;

    float explosionThreshold = kDefaultExplosionThreshold;
};
