/*
 * Maps a scene image to a kind by its name and file path, creates the matching object, applies the
 * kind's settings and only then initialises it from the image. Classification is separate from
 * creation, so a kind can be asked for without making anything.
 */
#include "game/world/objects/GameObjectFactory.h"

#include "engine/base/Log.h"
#include "game/world/objects/CloudSprite.h"
#include "game/world/objects/FinishLine.h"
#include "game/world/objects/MudPatch.h"
#include "game/world/objects/b2AnimBonusSprite.h"
#include "game/world/objects/b2BlockSprite.h"
#include "game/world/objects/b2Crate.h"
#include "game/world/objects/b2Sprite.h"
#include "rube/b2dJsonImage.h"

namespace {
bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
}  // namespace

// The name is tested before the path, so an image named "finish" stays a finish line even if its
// file lies under "/Crates/". Matching is case-sensitive, and the leading slash matters:
// "Crates/a.png" falls through to Plain, while "Bonuses/anim/a.png" matches at the very start of
// the path.
GameObjectFactory::Kind GameObjectFactory::kindForImage(const b2dJsonImage& image) {
    if (image.name == "finish") return Kind::Finish;
    if (has(image.file, "/Blocks/")) return Kind::Block;
    if (has(image.file, "Bonuses/anim/")) return Kind::Bonus;
    if (has(image.file, "/Clouds/")) return Kind::Cloud;
    if (has(image.file, "/Crates/")) return Kind::Crate;
    if (has(image.file, "/Mud/")) return Kind::Mud;
    return Kind::Plain;
}

GameObject* GameObjectFactory::createGameObjectForImage(b2dJsonImage* image) {
    if (!image) return nullptr;
    b2Sprite* object = nullptr;
    // Each kind must either set object or return, because init below is called without a null
    // check.
    switch (kindForImage(*image)) {
        case Kind::Finish:
            if (!image->body) {
                eng::log("GameObjectFactory: finish image '%s' has no body; no finish line made",
                         image->file.c_str());
                return nullptr;
            }
            object = FinishLine::create();
            break;
        case Kind::Block: {
            b2BlockSprite* block = b2BlockSprite::create();
            block->setDamageThreshold(b2BlockSprite::kDefaultDamageThreshold);
            block->setDamageLevel(1);
            object = block;
            break;
        }
        case Kind::Bonus: {
            b2AnimBonusSprite* bonus = b2AnimBonusSprite::create();
            bonus->setNotificationName(b2AnimBonusSprite::kDefaultNotification);
            bonus->setCoinValue(b2AnimBonusSprite::kCoinValue);
            object = bonus;
            break;
        }
        case Kind::Cloud:
            object = CloudSprite::create();
            break;
        case Kind::Crate: {
            b2Crate* crate = b2Crate::create();
            crate->setExplosionThreshold(b2Crate::kDefaultExplosionThreshold);
            object = crate;
            break;
        }
        case Kind::Mud:
            object = MudPatch::create();
            break;
        case Kind::Plain:
            object = b2Sprite::create();
            break;
    }
    // The call is virtual, so a cloud starts its drift here. The thresholds, coin value and
    // notification name are already set by this point.
    object->init(image);
    return object;
}
