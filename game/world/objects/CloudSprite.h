#pragma once
#include <string>

#include "game/world/objects/b2Sprite.h"

// A cloud drifting steadily to the left, 30 points a second.
class CloudSprite : public b2Sprite {
public:
    static constexpr float kDriftX = -15.0f;   // points per step
    static constexpr float kDriftTime = 0.5f;  // s per step

    static CloudSprite* create();

    std::string getName() const override { return "CloudSprite"; }
    bool init(b2dJsonImage* image) override;

protected:
    CloudSprite() = default;
};
