#pragma once
#include <functional>

#include "game/dialogs/OkCancel.h"

// Asks the player to rate the game; accepting hands a reward of 1000 coins
// to the caller's function, cancelling gives nothing.
class RateAppDialog : public OkCancel {
public:
    using RewardCallback = std::function<void(int coins)>;

    static constexpr int kReward = 1000;

    // Animated in over an underlay.
    static RateAppDialog* create(DialogType kind, RewardCallback reward);

    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    std::string getOkStrng() override;
    void okDone() override;

protected:
    RateAppDialog() = default;

private:
    RewardCallback rewardFunction;
};
