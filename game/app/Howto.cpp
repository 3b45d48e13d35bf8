#include "game/app/Howto.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/host/GoogleBilling.h"
#include "game/race/GameLayer.h"

namespace {

eng::Sprite* addSprite(eng::Node* parent, const char* file, float scale) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

eng::Label* addLabel(eng::Node* parent, const char* text, float size, const eng::Vec2& at,
                     const eng::Color4B& colour, bool centreOnX) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "Helvetica", size);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.f, 0.f));
    label->setTextColor(colour);
    float x = centreOnX ? at.x - label->getContentSize().width * 0.5f : at.x;
    label->setPosition(eng::Vec2(x, at.y));
    parent->addChild(label);
    return label;
}

}  // namespace

eng::Scene* Howto::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (Howto* layer = create()) scene->addChild(layer);
    return scene;
}

Howto* Howto::create() {
    auto* layer = new Howto();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Howto::init() {
    if (!eng::Layer::init()) return false;
    auto* touches = eng::EventListenerTouchAllAtOnce::create();
    touches->onTouchesEnded = [this](const std::vector<eng::Touch*>&, eng::Event*) { playLevel(); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touches, this);

    GoogleBilling::Google::disableAds();

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    const float s = H / 600.f;
    const float m = H * 0.1f;

    float leftX = 0.f, rightX = W, upperX = W * 0.5f, lowerX = W * 0.5f;
    if (eng::Sprite* left = addSprite(this, "images/howtodotdot.png", s)) {
        leftX = s * left->getContentSize().width * 0.5f;
        left->setPosition(eng::Vec2(leftX, H * 0.5f));
    }
    if (eng::Sprite* right = addSprite(this, "images/howtodotdot.png", s)) {
        rightX = W - right->getContentSize().width * 0.5f * s;
        right->setPosition(eng::Vec2(rightX, H * 0.5f));
    }
    if (eng::Sprite* upper = addSprite(this, "images/howtophone.png", s))
        upper->setPosition(
            eng::Vec2(upperX, H - upper->getContentSize().height * 0.5f * s - m));
    if (eng::Sprite* lower = addSprite(this, "images/howtophone2.png", s))
        lower->setPosition(eng::Vec2(lowerX, lower->getContentSize().height * 0.5f * s + m));

    if (eng::LayerGradient* wash = eng::LayerGradient::create(eng::Color4B(200, 255, 255, 255),
                                                              eng::Color4B(100, 255, 255, 255))) {
        wash->setOpacity(100);
        wash->setContentSize(eng::Size(W, H));
        addChild(wash);
    }

    const eng::Color4B white(255, 255, 255, 255);
    addLabel(this, "LEAN\n FORWARD", H * 0.044375f, eng::Vec2(upperX, H * 0.6875f), white, false);
    addLabel(this, "LEAN\n BACKWARDS", H * 0.044375f, eng::Vec2(lowerX, H * 0.15625f), white,
             false);
    addLabel(this, "TOUCH TO\n BRAKE", H * 0.065625f, eng::Vec2(leftX, H / 3.f),
             eng::Color4B(255, 0, 0, 255), true);
    addLabel(this, "TOUCH TO\n GO!", H * 0.065625f, eng::Vec2(rightX, H / 3.f),
             eng::Color4B(0, 255, 0, 255), true);

    const float t = H / 640.f;
    if (eng::Sprite* stop = addSprite(this, "images/stopsign.png", t)) {
        stop->setAnchorPoint(eng::Vec2(0.f, 0.f));
        stop->setPosition(eng::Vec2(leftX - t * stop->getContentSize().width * 0.5f, H * 0.5f));
    }
    if (eng::Sprite* go = addSprite(this, "images/gosign.png", t)) {
        go->setAnchorPoint(eng::Vec2(0.f, 0.f));
        go->setPosition(eng::Vec2(rightX - t * go->getContentSize().width * 0.5f, H * 0.5f));
    }

    const float k = H / 480.f;
    if (eng::MenuItemImage* play =
            eng::MenuItemImage::create("images/buttons/play.png", "images/buttons/play.png",
                                       [this](eng::Ref*) { playLevel(); })) {
        play->setScale(k);
        if (eng::Menu* menu = eng::Menu::createWithArray({play})) {
            eng::Size item = play->getContentSize();
            menu->setPosition(eng::Vec2(W - item.width * 0.5f * k - H * 0.03125f,
                                        item.height * 0.5f * k + H * 0.03125f));
            addChild(menu);
        }
    }
    starting = false;
    return true;
}

void Howto::playLevel() {
    if (starting) return;
    starting = true;
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setIntegerForKey("howtoshowcount", store->getIntegerForKey("howtoshowcount", 0) + 1);
    store->flush();
    if (store->getBoolForKey("fx", true))
        eng::AudioEngine::getInstance()->playEffect("sounds/click.mp3", false, 1.f, 0.f, 1.f);
    if (eng::Scene* race = GameLayer::scene()) eng::Director::getInstance()->replaceScene(race);
}
