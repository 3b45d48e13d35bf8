/*
 * Lays out two pill buttons along the foot of the screen and carries out their actions. Riding
 * today's track first makes it the catalogue's current level through `TrackRace::begin`, then
 * replaces the scene with a race screen. Typing a code is handed to a `TrackCodeBox`, which is
 * added to the panel's parent and runs by itself from there.
 */
#include "game/replay/TrackPanel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/CommonSettings.h"
#include "game/race/GameLayer.h"
#include "game/replay/DailyTrack.h"
#include "game/replay/RunSession.h"
#include "game/replay/TrackCodeBox.h"
#include "game/replay/TrackRace.h"

namespace {
constexpr const char* kFont = "Helvetica";
// Looked up among the children of the panel's parent, so it must differ from the tags used there.
constexpr int kCodeBoxTag = 4711;
constexpr const char* kTodayPicture = "images/buttons/text_button_wide.png";
constexpr const char* kCodePicture = "images/buttons/text_button_wide_blue.png";
constexpr float kPillShare = 0.1f;   // of the window height
constexpr float kWordShare = 0.4f;   // of the pill picture's height
constexpr float kWordRoom = 0.8f;    // of its width, at most, for the word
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
    // Pill buttons like the dialogs' ones, along the foot of the screen at the
    // right: under the cards and clear of the back and rate buttons at the left.
    const float pillHeight = win.height * kPillShare;
    auto button = [&](const char* text, const char* picture, eng::MenuItem::Callback action) -> eng::MenuItem* {
        eng::Sprite* normal = eng::Sprite::create(picture);
        eng::Sprite* pressed = eng::Sprite::create(picture);
        if (!normal || !pressed) return nullptr;  // the texture cache has logged it
        pressed->setColor(eng::Color3B(128, 128, 128));
        eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, pressed, nullptr, std::move(action));
        if (!item) return nullptr;
        const eng::Size art = normal->getContentSize();
        // The scale below divides by this height.
        if (art.height <= 0.f) return nullptr;
        // Everything added to the item is laid out in the picture's own units and scaled with it:
        // on a 600-high window the pill is 60 high, so a picture 120 high gets scale 0.5.
        item->setScale(pillHeight / art.height);
        if (eng::Label* word = eng::Label::createWithSystemFont(text, kFont, art.height * kWordShare)) {
            const float room = art.width * kWordRoom;
            const float wide = word->getContentSize().width;
            // Shrinks a long word in proportion: on a picture 400 wide the room is 320, so a word
            // 400 wide drops to 0.8 of its size. This comes before the outline, whose width
            // follows the final size.
            if (wide > room) word->setSystemFontSize(word->getSystemFontSize() * room / wide);
            word->setColor(eng::Color3B(255, 255, 255));
            word->enableOutline(word->getSystemFontSize() * 0.08f);
            // On the face, which sits a little above the pill's lip.
            word->setPosition(eng::Vec2(art.width * 0.5f, art.height * 0.53f));
            item->addChild(word, 1, kWordTag);
        }
        return item;
    };
    std::vector<eng::MenuItem*> items;
    eng::MenuItem* today = button("TODAY'S TRACK", kTodayPicture, [this](eng::Ref*) { rideToday(); });
    eng::MenuItem* code = button("TRACK CODE", kCodePicture, [this](eng::Ref*) { openCodeBox(); });
    float right = win.width - win.height * 0.03f;
    // Placed from the right edge inwards, the code button first. On a 1000 by 600 window with
    // pills 200 wide, `right` starts at 982, the first centre is 882, `right` moves to 767 and the
    // second centre is 667. A button that could not be made leaves no hole.
    for (eng::MenuItem* item : {code, today}) {
        if (!item) continue;
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(eng::Vec2(right - w * 0.5f, 0.f));
        right -= w + win.height * 0.025f;
        items.push_back(item);
    }
    // Keys and gamepad reach them in the row's order, left to right.
    std::reverse(items.begin(), items.end());
    eng::Menu* menu = eng::Menu::createWithArray(items);
    if (!menu) return false;
    // The items sit at height 0 in the menu, so this sets their centre line: a margin of 3% of the
    // height plus half a pill.
    menu->setPosition(eng::Vec2(0.f, win.height * 0.03f + pillHeight * 0.5f));
    addChild(menu, 0, kMenuTag);
    return true;
}

void TrackPanel::rideToday() {
    CommonSettings::getInstance()->playClickSound();
    // Read once, so the recipe and the name belong to the same day even if midnight passes in
    // between.
    const int date = DailyTrack::today();
    if (!TrackRace::begin(DailyTrack::recipeFor(date, RunSession::terrainKeys()), DailyTrack::levelName(date))) {
        eng::log("tracks: today's track could not be built");
        return;
    }
    // Must follow `begin`, which sets the level the new screen races.
    if (eng::Scene* race = GameLayer::scene()) eng::Director::getInstance()->replaceScene(race);
}

void TrackPanel::openCodeBox() {
    CommonSettings::getInstance()->playClickSound();
    eng::Node* screen = getParent();
    // The box goes on the parent, not the panel, so that it lies over the whole screen; without a
    // parent there is nowhere to put it. The tag test keeps a second click from stacking another
    // box.
    if (!screen || screen->getChildByTag(kCodeBoxTag)) return;
    if (TrackCodeBox* box = TrackCodeBox::create()) screen->addChild(box, 50, kCodeBoxTag);
}
