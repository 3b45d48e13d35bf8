/*
 * Lets the player pick a terrain, opened by total stars instead of coins. create builds the row
 * first, then adds the toolbar and the track panel, and finally scrolls to the current terrain.
 * Choosing a card stores the category and moves on to the how-to or the game, while back returns
 * to the ride screen.
 */
#include "game/selection/SelectionsQuorvelCategory.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/app/Howto.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/StoredKeys.h"
#include "game/race/GameLayer.h"
#include "game/replay/TrackPanel.h"
#include "game/selection/CustomTableViewData.h"
#include "game/selection/SelectionToolbar.h"
#include "game/selection/SelectionsQuorvelRideWrapper.h"

namespace {
constexpr const char* kLockPrefix = "categoryselection";
}

SelectionsQuorvelCategory::SelectionsQuorvelCategory() { _showBackButton = true; }

SelectionsQuorvelCategory* SelectionsQuorvelCategory::create(const std::string& listFile) {
    auto* screen = new SelectionsQuorvelCategory();
    if (!screen->init(listFile)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    if (SelectionToolbar* toolbar =
            SelectionToolbar::create("SELECT TERRAIN", true, true, SelectionToolbar::TOOL_STARS))
        screen->addChild(toolbar, 1);
    if (TrackPanel* tracks = TrackPanel::create()) screen->addChild(tracks, 1);
    screen->enableKeys();
    // Needs the items and the table, so it comes after init.
    screen->bringItemForward(GameSettingsSingleton::getInstance()->getCurrentCategory());
    return screen;
}

std::string SelectionsQuorvelCategory::getTitle() { return "SELECT TERRAIN"; }

void SelectionsQuorvelCategory::initLock(CustomTableViewData* data, int /*index*/,
                                         Json::Value /*item*/) {
    if (!data) return;
    CommonSettings* settings = CommonSettings::getInstance();
    // The prefix keeps terrain locks apart from those of the base class, which are stored under
    // the bare key.
    const std::string name = kLockPrefix + data->getKey();
    const int price = data->getStarPrice();
    // With a price of 20 and 25 stars the terrain opens and this is stored; if the total is 10
    // next time, the stored lock decides.
    if (price <= 0 || GameSettingsSingleton::getInstance()->getTotalStars() >= price) {
        data->setLocked(false);
        settings->unlock(name);
        return;
    }
    // Once opened a terrain stays open, whatever the star total does later.
    data->setLocked(settings->isLocked(name));
}

void SelectionsQuorvelCategory::onItemSelection(CustomTableViewData* data) {
    // The flag is not reset here, so a second touch during the change of scene cannot replace the
    // scene again.
    if (selectionInProgress || !data) return;
    selectionInProgress = true;
    GameSettingsSingleton::getInstance()->setCurrentCategory(data->getKey());
    const int shown =
        eng::SettingsStore::getInstance()->getIntegerForKey(StoredKeys::kHowToShowCount, 0);
    // The count is only read here. While it is below kHowtoShows the how-to comes before the game.
    eng::Scene* next = shown < kHowtoShows ? Howto::scene() : GameLayer::scene();
    if (next) eng::Director::getInstance()->replaceScene(next);
}

void SelectionsQuorvelCategory::menuBackCallback(eng::Ref* /*sender*/) {
    if (eng::Scene* next = SelectionsQuorvelRideWrapper::scene("motoxlist.json"))
        eng::Director::getInstance()->replaceScene(next);
}

void SelectionsQuorvelCategory::onBackKey() { menuBackCallback(nullptr); }
