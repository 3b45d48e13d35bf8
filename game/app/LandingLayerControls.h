#pragma once
#include <functional>

#include "game/scene/ButtonRUBELayer.h"

// The landing screen's buttons: play, information, settings and rating.
// Information and settings are shown by the owning screen through the
// callbacks.
class LandingLayerControls : public ButtonRUBELayer {
public:
    using Callback = std::function<void()>;

    static LandingLayerControls* create();

    void info();
    void startGame();
    void settings();
    void rate();

    Callback settingsCallback;
    Callback infoCallback;

protected:
    LandingLayerControls();
};
