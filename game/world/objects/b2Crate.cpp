/*
 * Blows a crate up on the first solver impulse above its threshold. The state leaves Active before
 * anything else happens, the sprite then grows and plays the explosion, and onRemove ends the
 * sequence.
 */
#include "game/world/objects/b2Crate.h"

#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "game/world/objects/FrameAnimations.h"

b2Crate* b2Crate::create() {
    auto* object = new b2Crate();
    object->autorelease();
    return object;
}

void b2Crate::PostSolveMe(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (!impulse || impulse->count < 1) return;
    // Several contacts can be solved in one step, and the state test lets only the first strong
    // one explode. Written as a negated comparison, the threshold test also turns away a NaN
    // impulse.
    if (!(impulse->normalImpulses[0] > explosionThreshold) || state != GameObjectState::Active) {
        return;
    }
    state = GameObjectState::Dying;
    if (eng::Sprite* sprite = getSprite()) {
        sprite->setScale(sprite->getScaleX() * kExplosionScale,
                         sprite->getScaleY() * kExplosionScale);
        std::vector<eng::FiniteTimeAction*> steps;
        // Without the sheet the crate still goes, just without the show.
        if (eng::Animation* animation =
                FrameAnimations::explosion(kExplosionSheet, kExplosionFrameTime)) {
            steps.push_back(eng::Animate::create(animation));
        }
        steps.push_back(eng::CallFunc::create([this] { onRemove(); }));
        sprite->runAction(eng::Sequence::create(steps));
    } else {
        // With no sprite there is nothing to wait for, so removal follows at once.
        onRemove();
    }
    static const std::string sound = kExplosionSound;  // made once, not at every blast
    CommonSettings::getInstance()->playFx(sound);
}
