#include "game/app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/app/CompanyLogoLayer.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/replay/RunSession.h"

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs{8, 8, 8, 8, 24, 8};  // r, g, b, a, depth, stencil bits
    eng::View::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // The phone's host always brings its view; only a desktop run gets here without.
    if (!director->getView()) {
        if (eng::View* view = eng::View::createWithTitle(kWindowTitle)) director->setView(view);
    }
    director->setAnimationInterval(kFrameInterval);
    eng::Device::setKeepScreenOn(true);
    eng::Device::setAccelerometerEnabled(true);
    eng::Device::setAccelerometerInterval(kAccelerometerInterval);
    // No design resolution: every screen lays itself out from the real window size.
    if (eng::Scene* scene = CompanyLogoLayer::scene()) director->runWithScene(scene);
    // Created here, so the data files are read during launch, before the first frame.
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    catalogue->recipeHook = RunSession::adjustRecipe;
    catalogue->loadInterstitialAd();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::NotificationCenter::getInstance()->postNotification(kEnterBackground, nullptr);
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    CommonSettings* settings = CommonSettings::getInstance();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    if (settings->isMusicOn()) audio->resumeBackgroundMusic();
    if (settings->isFxOn()) audio->resumeAllEffects();
}
