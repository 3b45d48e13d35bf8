/*
 * Runs the ride list: choosing a ride stores its key and replaces the scene with the terrain
 * selection, while the back button and the back key both lead to the landing scene. Both exits
 * share selectionInProgress, so the first one taken wins and later taps do nothing. A card's
 * rating notification instead unlocks its ride in place, without leaving the screen.
 */
#include "game/selection/SelectionsQuorvelRide.h"

#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/app/LandingLayer.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/selection/CustomTableViewData.h"
#include "game/selection/CustomTableViewLayer.h"
#include "game/selection/SelectionToolbar.h"
#include "game/selection/SelectionsQuorvelCategoryWrapper.h"

SelectionsQuorvelRide::SelectionsQuorvelRide() {
    // A way back a player can see, beside the rate button, like the terrain screen's.
    _showBackButton = true;
    eng::NotificationCenter::getInstance()->addObserver(
        this, CustomTableViewLayer::kNotificationRateForFreeBike,
        [this](eng::Ref* sender) { afterSpecialOfferDONE(sender); });
}

SelectionsQuorvelRide* SelectionsQuorvelRide::create(const std::string& listFile) {
    auto* screen = new SelectionsQuorvelRide();
    if (!screen->init(listFile)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    if (SelectionToolbar* toolbar =
            SelectionToolbar::create("SELECT RIDE", true, true, SelectionToolbar::TOOL_COINS))
        screen->addChild(toolbar, 1);
    screen->enableKeys();
    screen->bringItemForward(GameSettingsSingleton::getInstance()->getCurrentHeroId());
    return screen;
}

std::string SelectionsQuorvelRide::getTitle() { return "SELECT RIDE"; }

void SelectionsQuorvelRide::onItemSelection(CustomTableViewData* data) {
    if (selectionInProgress || !data) return;
    selectionInProgress = true;
    // Stored before the next scene is built, so code that runs while it is being made already
    // reads the new ride.
    GameSettingsSingleton::getInstance()->setCurrentHeroId(data->getKey());
    if (eng::Scene* next = SelectionsQuorvelCategoryWrapper::scene("gamedata.json"))
        eng::Director::getInstance()->replaceScene(next);
}

void SelectionsQuorvelRide::afterSpecialOfferDONE(eng::Ref* sender) {
    auto* card = dynamic_cast<CustomTableViewLayer*>(sender);
    if (!card) return;
    // Card indexes run one ahead of _items: card 1 stands for _items[0], and card 0 gives -1,
    // which the range check turns away. The redraw below takes the card's own index, not this one.
    const int index = card->getIdx() - 1;
    if (index < 0 || index >= int(_items.size())) return;
    _items[std::size_t(index)]->setLocked(false);
    redrawCell(card->getIdx());
    CommonSettings::getInstance()->vibrateIfOn();
}

void SelectionsQuorvelRide::menuBackCallback(eng::Ref* /*sender*/) {
    if (selectionInProgress) return;
    selectionInProgress = true;
    // The engine's run-with-scene swaps the running scene the same way.
    if (eng::Scene* landing = LandingLayer::scene(false))
        eng::Director::getInstance()->replaceScene(landing);
}

void SelectionsQuorvelRide::onBackKey() { menuBackCallback(nullptr); }
