#pragma once
#include <string>

#include "game/world/objects/b2Sprite.h"

// A breakable block. Each hit harder than the threshold shows the next
// damage picture ("...-01.png" again, then 02, 03, 04); the fifth breaks it:
// the remains play the destruction sheet where they are and no longer
// collide, then the object is finished.
class b2BlockSprite : public b2Sprite {
public:
    static constexpr float kDefaultDamageThreshold = 4.0f;  // N s, first normal impulse
    static constexpr int kBreakLevel = 5;
    static constexpr const char* kDestroySheet =
        "images/obj/Explosions/anim/block_destroy_frames.png";
    static constexpr const char* kCollisionSound = "sounds/block_collision.mp3";
    static constexpr float kDestroyFrameTime = 0.2f;  // s
    static constexpr float kDestroyScale = 1.5f;

    static b2BlockSprite* create();

    std::string getName() const override { return "b2BlockSprite"; }
    void PostSolveMe(b2Contact* contact, const b2ContactImpulse* impulse) override;
    unsigned contactInterest() const override { return kPostSolveContacts; }
    // One step of damage; playSound for the hit sound (the break always sounds).
    void applyDamage(bool playSound);

    // The picture for a damage level: the file with its first "01" and all
    // after it replaced by "0<level>.png"; unchanged without "01".
    static std::string damageImageFile(const std::string& file, int level);

    float getDamageThreshold() const { return damageThreshold; }
    void setDamageThreshold(float t) { damageThreshold = t; }
    int getDamageLevel() const { return damageLevel; }
    void setDamageLevel(int level) { damageLevel = level; }

protected:
    b2BlockSprite() = default;

    float damageThreshold = kDefaultDamageThreshold;
    int damageLevel = 1;
};
