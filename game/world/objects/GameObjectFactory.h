#pragma once

class GameObject;
class b2dJsonImage;

// Picks the world-object class for a scene-file image (first match wins):
// name "finish" -> FinishLine; file with "/Blocks/" -> b2BlockSprite;
// "Bonuses/anim/" -> b2AnimBonusSprite; "/Clouds/" -> CloudSprite;
// "/Crates/" -> b2Crate; "/Mud/" -> MudPatch; anything else -> b2Sprite.
class GameObjectFactory {
public:
    enum class Kind { Finish, Block, Bonus, Cloud, Crate, Mud, Plain };

    static Kind kindForImage(const b2dJsonImage& image);
    // Set up (thresholds, coin value, notification) and initialised from the
    // image; autoreleased, not yet added anywhere. Null for a null image and
    // for a "finish" image without a body (it could never be touched: logged
    // and skipped).
    static GameObject* createGameObjectForImage(b2dJsonImage* image);
};
