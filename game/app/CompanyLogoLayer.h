#pragma once
#include "game/scene/ButtonRUBELayer.h"

namespace eng {
class Scene;
}

// The company logo on white for two seconds; it then hands over to the
// landing screen. Entering it also makes the game data load.
class CompanyLogoLayer : public ButtonRUBELayer {
public:
    static constexpr float kShowSeconds = 2.f;
    static constexpr int kWhiteTag = 77;

    static eng::Scene* scene();
    static CompanyLogoLayer* create();

    void onEnter() override;
    void showLogoDONE(float dt);

protected:
    CompanyLogoLayer();
};
