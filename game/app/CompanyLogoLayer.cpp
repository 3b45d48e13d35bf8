/*
 * Shows a logo layout over a white backdrop and moves on to the landing scene after a fixed delay.
 * scene() wraps the layer; the rest starts in onEnter(), which asks for the catalogue, adds the
 * white if it is not there yet and sets a one-shot timer. The timer's callback builds the next
 * scene with preloading turned on, and the logo stays up if that scene cannot be made.
 */
#include "game/app/CompanyLogoLayer.h"

#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/app/LandingLayer.h"
#include "game/data/GameSettingsSingleton.h"

CompanyLogoLayer::CompanyLogoLayer() { filename = "templates/LogoLayer.json"; }

CompanyLogoLayer* CompanyLogoLayer::create() {
    auto* layer = new CompanyLogoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* CompanyLogoLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (CompanyLogoLayer* layer = create()) scene->addChild(layer);
    return scene;
}

void CompanyLogoLayer::onEnter() {
    ButtonRUBELayer::onEnter();
    // Loads the catalogue while the logo is up.
    GameSettingsSingleton::getInstance();

    if (!getChildByTag(kWhiteTag)) {
        // This layer is offset and scaled into world units; undo both so
        // the white covers the whole screen.
        eng::Size win = eng::Director::getInstance()->getWinSize();
        // A scale of zero or less cannot be divided by, so 1 stands in. With scale 0.5 and x =
        // 100, an 800 wide window gives a white 1600 wide at x = -200, and 100 - 200 * 0.5 puts
        // its left edge on screen x 0.
        float k = getScale() > 0.f ? getScale() : 1.f;
        if (eng::LayerColor* white =
                eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), win.width / k,
                                        win.height / k)) {
            white->setAnchorPoint(eng::Vec2(0.f, 0.f));
            white->setPosition(eng::Vec2(-getPositionX() / k, -getPositionY() / k));
            white->setTag(kWhiteTag);
            addChild(white, -1);
        }
    }
    scheduleOnce([this](float dt) { showLogoDONE(dt); }, kShowSeconds, "showLogoDONE");
}

void CompanyLogoLayer::showLogoDONE(float) {
    if (eng::Scene* next = LandingLayer::scene(true))
        eng::Director::getInstance()->replaceScene(next);
}
