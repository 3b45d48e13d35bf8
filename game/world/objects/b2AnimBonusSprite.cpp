/*
 * Turns the first touch of a coin into a short farewell. A contact only sets the state to Touched;
 * OnAfterStep then swaps the body for a floating copy, starts the fade and posts the notification.
 * The state runs from Touched through Dying to Finished, and only Touched lets OnAfterStep act, so
 * later steps do nothing more.
 */
#include "game/world/objects/b2AnimBonusSprite.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "game/world/objects/FrameAnimations.h"
#include "rube/b2dJson.h"

b2AnimBonusSprite* b2AnimBonusSprite::create() {
    auto* object = new b2AnimBonusSprite();
    object->autorelease();
    return object;
}

b2AnimBonusSprite::b2AnimBonusSprite() : notificationName(kDefaultNotification) {
    coinValue = kCoinValue;
}

std::string b2AnimBonusSprite::framesFile(const std::string& file) {
    // The first dot of the file's own name, not of a folder.
    const size_t slash = file.rfind('/');
    // In "img.v2/coin.png" the search starts at index 7, finds the dot at 11 and gives
    // "img.v2/coin_frames.png".
    const size_t dot = file.find('.', slash == std::string::npos ? 0 : slash + 1);
    return (dot == std::string::npos ? file : file.substr(0, dot)) + "_frames.png";
}

void b2AnimBonusSprite::createSprite(std::string file) {
    b2Sprite::createSprite(file);
    // The whole path is searched, so a folder name containing "silver" counts too.
    if (file.find("silver") != std::string::npos) coinValue = kSilverCoinValue;
    eng::Sprite* sprite = getSprite();
    if (!sprite || !sprite->getTexture()) return;
    eng::Animation* spin =
        FrameAnimations::row(framesFile(file), sprite->getContentSize().width, kFrameTime);
    if (spin) sprite->runAction(eng::RepeatForever::create(eng::Animate::create(spin)));
}

// Box2D locks the world during contact callbacks, so the body cannot be replaced here.
void b2AnimBonusSprite::BeginContactOnce(b2Contact* contact) { state = GameObjectState::Touched; }

void b2AnimBonusSprite::OnAfterStep() {
    if (state != GameObjectState::Touched) return;
    b2World* world = body ? body->GetWorld() : nullptr;
    if (world && !world->IsLocked()) {
        // The same body, dynamic and floating up; the fixtures keep their
        // sensor flags, so the coin passes through everything.
        b2dJson json;
        Json::Value value = json.b2j(body);
        value["type"] = 2;
        // The copy is built before the old body is destroyed: a failed build leaves the coin on
        // the body it had.
        if (b2Body* floating = json.j2b2Body(world, value)) {
            floating->SetGravityScale(kFloatGravityScale);
            floating->SetAwake(true);
            b2DestroyBody();
            body = floating;
        } else {
            eng::log("b2AnimBonusSprite %s: the floating body could not be built",
                     imageFile.c_str());
        }
    }
    if (eng::Sprite* sprite = getSprite()) {
        sprite->runAction(eng::Sequence::create(
            eng::DelayTime::create(kFadeDelay), eng::FadeOut::create(kFadeTime),
            eng::CallFunc::create([this] { onFinishDeleteRunAction(); })));
    } else {
        onFinishDeleteRunAction();
    }
    // Without a sprite the state is already Finished here, which is why the line below changes it
    // only from Touched.
    eng::NotificationCenter::getInstance()->postNotification(notificationName, this);
    // Unless the notification's observers already ended it.
    if (state == GameObjectState::Touched) state = GameObjectState::Dying;
}

void b2AnimBonusSprite::onFinishDeleteRunAction() { state = GameObjectState::Finished; }
