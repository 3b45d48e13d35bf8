#include "game/replay/TrackPanel.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "game/data/CommonSettings.h"
#include "game/race/GameLayer.h"
#include "game/replay/DailyTrack.h"
#include "game/replay/RunSession.h"
#include "game/replay/TrackCodeBox.h"
#include "game/replay/TrackRace.h"

namespace {
constexpr const char* kFont = "Helvetica";
constexpr int kCodeBoxTag = 4711;
}  // namespace

TrackPanel* TrackPanel::create() {
    auto* panel = new TrackPanel();
    if (!panel->initPanel()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool TrackPanel::initPanel() {
    if (!eng::Node::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float fontSize = win.height / 22.f;
    auto button = [&](const char* text, eng::MenuItem::Callback action, float x) -> eng::MenuItem* {
        eng::Label* label = eng::Label::createWithSystemFont(text, kFont, fontSize);
        if (!label) return nullptr;
        label->setColor(eng::Color3B(255, 255, 255));
        if (auto* shadow = eng::Label::createWithSystemFont(text, kFont, fontSize)) {
            shadow->setColor(eng::Color3B(0, 0, 0));
            shadow->setOpacity(140);
            shadow->setAnchorPoint(eng::Vec2(0.f, 0.f));
            shadow->setPosition(eng::Vec2(2.f, -2.f));
            label->addChild(shadow, -1);
        }
        eng::MenuItemLabel* item = eng::MenuItemLabel::create(label, std::move(action));
        if (item) item->setPosition(eng::Vec2(x, 0.f));
        return item;
    };
    // Right-aligned along the foot of the screen, clear of the back and rate buttons at the left.
    std::vector<eng::MenuItem*> items;
    eng::MenuItem* today = button("TODAY'S TRACK", [this](eng::Ref*) { rideToday(); }, 0.f);
    eng::MenuItem* code = button("TRACK CODE", [this](eng::Ref*) { openCodeBox(); }, 0.f);
    float right = win.width * 0.96f;
    for (eng::MenuItem* item : {code, today}) {
        if (!item) continue;
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(eng::Vec2(right - w * 0.5f, 0.f));
        right -= w + win.width * 0.05f;
        items.push_back(item);
    }
    eng::Menu* menu = eng::Menu::createWithArray(items);
    if (!menu) return false;
    menu->setPosition(eng::Vec2(0.f, win.height * 0.075f));
    addChild(menu);
    return true;
}

void TrackPanel::rideToday() {
    CommonSettings::getInstance()->playClickSound();
    const int date = DailyTrack::today();
    if (!TrackRace::begin(DailyTrack::recipeFor(date, RunSession::terrainKeys()), DailyTrack::levelName(date))) {
        eng::log("tracks: today's track could not be built");
        return;
    }
    if (eng::Scene* race = GameLayer::scene()) eng::Director::getInstance()->replaceScene(race);
}

void TrackPanel::openCodeBox() {
    CommonSettings::getInstance()->playClickSound();
    eng::Node* screen = getParent();
    if (!screen || screen->getChildByTag(kCodeBoxTag)) return;
    if (TrackCodeBox* box = TrackCodeBox::create()) screen->addChild(box, 50, kCodeBoxTag);
}
