/*
 * Ties the action names of a button layout to methods. The constructor names the layout file,
 * registers the four actions and chooses play as the preferred focus. Starting the game and
 * marking it as rated are handled here, while information and settings are passed on to callbacks
 * that the owning screen sets after create().
 */
#include "game/app/LandingLayerControls.h"

#include <cstdint>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/host/GoogleBilling.h"
#include "game/selection/SelectionsQuorvelRideWrapper.h"
#include "rube/b2dJsonImage.h"

namespace {

void click() { CommonSettings::getInstance()->playClickSound(); }

}  // namespace

LandingLayerControls::LandingLayerControls() {
    filename = "templates/LandingLayer.json";
    registerSelector("info", &LandingLayerControls::info);
    registerSelector("play", &LandingLayerControls::startGame);
    registerSelector("settings", &LandingLayerControls::settings);
    registerSelector("rate", &LandingLayerControls::rate);
    setPreferredFocusAction("play");
}

LandingLayerControls* LandingLayerControls::create() {
    auto* layer = new LandingLayerControls();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void LandingLayerControls::info() {
    click();
    // The callback is empty until the owner assigns it, and calling an empty std::function throws,
    // hence the test.
    if (infoCallback) infoCallback();
}

void LandingLayerControls::startGame() {
    // If the selection scene cannot be made, the landing screen simply stays and the button can be
    // pressed again.
    if (eng::Scene* next = SelectionsQuorvelRideWrapper::scene("motoxlist.json"))
        eng::Director::getInstance()->replaceScene(next);
}

void LandingLayerControls::settings() {
    click();
    if (settingsCallback) settingsCallback();
}

void LandingLayerControls::rate() {
    click();
    CommonSettings::getInstance()->setRated();
}
