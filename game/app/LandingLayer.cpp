/*
 * Puts together the landing scene: an optional preload, a backdrop taken from the current level,
 * and a layer of buttons in front of it. The button layer reports information and settings presses
 * through callbacks, and this layer opens the dialogs as its own children. Each dialog carries the
 * same tag, which the back key handler looks for before it opens the question about quitting.
 */
#include "game/app/LandingLayer.h"

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/app/LandingLayerControls.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/ParallaxsDef.h"
#include "game/dialogs/InfoDialog.h"
#include "game/dialogs/QuitDialog.h"
#include "game/dialogs/SettingsDialog.h"
#include "game/world/parallax/InfiniteParallaxLayer.h"

namespace {

const char* const kPictures[] = {
    "particles/stars2.png",           "images/dialogs/dialog.png",
    "images/buttons/restart.png",     "images/buttons/big_star.png",
    "images/buttons/button_shadow.png", "images/highlight.png",
};

const char* const kSounds[] = {
    "sounds/click.mp3",          "sounds/textsplash.wav",       "sounds/bonecrack.wav",
    "sounds/pickup.wav",         "sounds/star_explosion.mp3",   "sounds/tnt_explosion.mp3",
    "sounds/level_complete.mp3", "sounds/selection_bg_music.mp3", "sounds/tire_squeak.mp3",
    "sounds/block_collision.mp3", "sounds/block_destroyed.mp3", "sounds/engine_gas.mp3",
    "sounds/engine.wav",         "sounds/buy.mp3",
};

}  // namespace

eng::Scene* LandingLayer::scene(bool loadResources) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (LandingLayer* layer = create(loadResources)) scene->addChild(layer);
    return scene;
}

LandingLayer* LandingLayer::create(bool loadResources) {
    auto* layer = new LandingLayer();
    if (!layer->init(loadResources)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Removes the observers registered for this layer, so the notification center is not left with a
// pointer to a deleted object.
LandingLayer::~LandingLayer() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

bool LandingLayer::init(bool preload) {
    if (!eng::Layer::init()) return false;

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);

    // The logo screen passes true here. A caller that passes false gets the same screen without
    // the preloading step.
    if (preload) loadResources();
    addParallax();

    _controls = LandingLayerControls::create();
    if (_controls) {
        addChild(_controls);
        // The callbacks hold a plain pointer to this layer, so they may be called only while it
        // exists. If the controls could not be made, init() still succeeds and getControls()
        // returns null.
        _controls->settingsCallback = [this]() { settings(nullptr); };
        _controls->infoCallback = [this]() { info(nullptr); };
    }
    return true;
}

void LandingLayer::addParallax() {
    LevelDef* level = GameSettingsSingleton::getInstance()->getCurrentLevel(false);
    ParallaxsDef* def = nullptr;
    // No level, an empty section list and a null first section all leave def null and end in the
    // log line below. Only the first section counts, even if later ones have a backdrop of their
    // own.
    if (level && !level->sections.empty() && level->sections.front())
        def = level->sections.front()->parallax;
    // Without a backdrop the buttons stand on the clear colour.
    if (!def) {
        eng::log("LandingLayer: the current level has no backdrop; showing none");
        return;
    }
    std::vector<ParallaxDefNode*> nodes = def->nodePointers();
    if (InfiniteParallaxLayer* backdrop = InfiniteParallaxLayer::create(nodes)) {
        backdrop->setTag(kParallaxTag);
        // Far behind the controls, which are added at the default order; the dialogs go in at 100
        // or 1000, in front of both.
        addChild(backdrop, -100);
    }
}

void LandingLayer::loadResources() {
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    // Called for the effect on the shared cache; the result is not used here.
    for (const char* file : kPictures) cache->addImage(file);
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    for (const char* file : kSounds) audio->preloadEffect(file);
}

void LandingLayer::info(eng::Node*) {
    if (InfoDialog* dialog = InfoDialog::create()) {
        // The tag marks a dialog as open: while a child carries it, onKeyReleased() ignores the
        // back key.
        dialog->setTag(kDialogTag);
        addChild(dialog, 1000);
    }
}

void LandingLayer::settings(eng::Node*) {
    if (SettingsDialog* dialog = SettingsDialog::create(true, true)) {
        dialog->setTag(kDialogTag);
        addChild(dialog, 1000);
    }
}

void LandingLayer::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // Only the back key asks; the menu keys move the focus.
    if (key != eng::KeyCode::KEY_BACK || getChildByTag(kDialogTag)) return;
    QuitDialog* dialog = QuitDialog::create();
    if (!dialog) return;
    // The first callback ends the director; the second is empty because this screen has nothing to
    // undo. The tag set next keeps another press of the back key from stacking a second question
    // on this one.
    dialog->setCallbacks([]() { eng::Director::getInstance()->end(); }, []() {});
    dialog->setTag(kDialogTag);
    addChild(dialog, 100);
}
