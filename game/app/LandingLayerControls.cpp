#include "game/app/LandingLayerControls.h"

#include <cstdint>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/host/GoogleBilling.h"
#include "game/race/GameLayer.h"
#include "rube/b2dJsonImage.h"

namespace {

void click() {
    if (eng::SettingsStore::getInstance()->getBoolForKey("fx", true))
        eng::AudioEngine::getInstance()->playEffect("sounds/click.mp3", false, 1.f, 0.f, 1.f);
}

}  // namespace

LandingLayerControls::LandingLayerControls() {
    filename = "templates/LandingLayer.json";
    registerSelector("info", &LandingLayerControls::info);
    registerSelector("play", &LandingLayerControls::startGame);
    registerSelector("settings", &LandingLayerControls::settings);
    registerSelector("rate", &LandingLayerControls::rate);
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

void LandingLayerControls::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                                     const b2dJsonImage* image) {
    ButtonRUBELayer::afterProcessRUBEImageInfo(json, imageInfo, image);
    if (!imageInfo || !image || !imageInfo->sprite || image->name != "info") return;
    // The information button has no picture of its own: a letter on a disc.
    eng::Sprite* disc = imageInfo->sprite;
    // The scene's tint, which the loader leaves to the button's pressed look.
    const int* tint = image->colorTint;
    auto byte = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    disc->setColor(eng::Color3B(byte(tint[0]), byte(tint[1]), byte(tint[2])));
    eng::Size size = disc->getContentSize();
    if (eng::Label* letter =
            eng::Label::createWithSystemFont("i", "Helvetica:bold", size.height * 0.6f)) {
        letter->setTextColor(eng::Color4B(255, 255, 255, 255));
        letter->setPosition(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
        disc->addChild(letter);
    }
}

void LandingLayerControls::info() {
    click();
    if (infoCallback) infoCallback();
}

void LandingLayerControls::startGame() {
    // Straight to the race until the ride selection exists.
    if (eng::Scene* next = GameLayer::scene()) eng::Director::getInstance()->replaceScene(next);
}

void LandingLayerControls::settings() {
    click();
    if (settingsCallback) settingsCallback();
}

void LandingLayerControls::rate() {
    click();
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setBoolForKey("rated", true);
    store->flush();
    GoogleBilling::Google::doRating();
}
