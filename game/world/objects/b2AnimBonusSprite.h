#pragma once
#include <string>

#include "game/world/objects/b2Sprite.h"

// A collectable coin. The first contact of any body picks it up; after that
// step its body is rebuilt as a dynamic one that floats upwards, the sprite
// fades, the pick-up notification goes out once, and the object finishes.
class b2AnimBonusSprite : public b2Sprite {
public:
    static constexpr const char* kDefaultNotification = "some object pickup coin";
    static constexpr int kCoinValue = 10;
    static constexpr int kSilverCoinValue = 5;
    static constexpr float kFrameTime = 0.1f;  // s per animation frame
    static constexpr float kFadeDelay = 0.2f;  // s
    static constexpr float kFadeTime = 0.8f;   // s
    static constexpr float kFloatGravityScale = -2.0f;

    static b2AnimBonusSprite* create();

    std::string getName() const override { return "b2AnimBonusSprite"; }
    void BeginContactOnce(b2Contact* contact) override;
    unsigned contactInterest() const override { return kBeginContacts; }
    void OnAfterStep() override;
    // The picture, then its spinning "_frames" sheet, looped.
    void createSprite(std::string file) override;
    // End of the fade.
    void onFinishDeleteRunAction();

    // "images/x/coin.png" -> "images/x/coin_frames.png".
    static std::string framesFile(const std::string& file);

    const std::string& getNotificationName() const { return notificationName; }
    void setNotificationName(const std::string& name) { notificationName = name; }

protected:
    b2AnimBonusSprite();

    std::string notificationName;
};
