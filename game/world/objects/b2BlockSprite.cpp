/*
 * Counts hard hits on a block and swaps its picture until the break. PostSolveMe filters the
 * impulses and hands each strong one to applyDamage, which other code may also call directly. The
 * break switches the state from Active to Dying, plays the destruction on the sprite and ends in
 * onRemove.
 */
#include "game/world/objects/b2BlockSprite.h"

#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "game/world/objects/FrameAnimations.h"

b2BlockSprite* b2BlockSprite::create() {
    auto* object = new b2BlockSprite();
    object->autorelease();
    return object;
}

std::string b2BlockSprite::damageImageFile(const std::string& file, int level) {
    // Only the file's own name: a folder called "...01" is not a damage number.
    const size_t slash = file.rfind('/');
    const size_t from = slash == std::string::npos ? 0 : slash + 1;
    const size_t at = file.find("01", from);
    if (at == std::string::npos) return file;
    // Level 3 turns "a/box-01.png" into "a/box-03.png"; whatever followed the "01", the extension
    // included, is dropped.
    return file.substr(0, at) + "0" + std::to_string(level) + ".png";
}

void b2BlockSprite::PostSolveMe(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (!impulse || impulse->count < 1) return;
    if (impulse->normalImpulses[0] > damageThreshold) applyDamage(true);
}

void b2BlockSprite::applyDamage(bool playSound) {
    static const std::string sound = kCollisionSound;  // made once, not at every hit
    eng::Sprite* sprite = getSprite();
    if (damageLevel < kBreakLevel || !body) {
        // The picture uses the level before it is raised: hits one to four show 01 to 04 and leave
        // the level at 5, so the fifth goes on to the break.
        if (sprite) sprite->setTexture(damageImageFile(imageFile, damageLevel));
        ++damageLevel;
        if (playSound) CommonSettings::getInstance()->playFx(sound);
        return;
    }
    // Other contacts solved in the same step must not break it twice.
    if (state != GameObjectState::Active) return;
    state = GameObjectState::Dying;
    // The remains stay where they broke and nothing collides with them.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(true);
    // From here drawing no longer moves the sprite, even if the body does.
    syncWithBody = false;
    if (sprite) {
        sprite->setScale(sprite->getScaleX() * kDestroyScale, sprite->getScaleY() * kDestroyScale);
        std::vector<eng::FiniteTimeAction*> steps;
        if (eng::Animation* animation =
                FrameAnimations::explosion(kDestroySheet, kDestroyFrameTime)) {
            steps.push_back(eng::Animate::create(animation));
        }
        // Last in the sequence, so the object lives through the animation; without a sheet it is
        // the only step.
        steps.push_back(eng::CallFunc::create([this] { onRemove(); }));
        sprite->runAction(eng::Sequence::create(steps));
    } else {
        onRemove();
    }
    CommonSettings::getInstance()->playFx(sound);
}
