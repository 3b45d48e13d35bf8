/*
 * Adds locking, buying and the showroom backdrop to the scrolling row of cards. A touch on an open
 * card goes to onItemSelection, while a touch on a locked one puts up a purchase dialog and
 * remembers the cell. The dialog's confirmation comes back as a notification, and
 * onOkCancelDialogBuy then unlocks the item, spends the coins and redraws that cell. Table cells
 * are numbered one higher than _items, because cell 0 is a spacer.
 */
#include "game/selection/SelectionsQuorvel.h"

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/ParallaxsDef.h"
#include "game/data/TerrainSectionDef.h"
#include "game/dialogs/OkCancelBuyDialog.h"
#include "game/host/GoogleBilling.h"
#include "game/race/InGameLayer.h"
#include "game/selection/CustomTableViewData.h"
#include "game/world/parallax/InfiniteParallaxLayer.h"

namespace {
constexpr const char* kMusic = "sounds/selection_bg_music.mp3";
constexpr const char* kShowroomScene = "templates/Selection.json";
constexpr const char* kRunOutScene = "templates/levels/finish_00.json";
}  // namespace

SelectionsQuorvel::SelectionsQuorvel() {
    // The callback captures this, so the destructor has to remove the observer before the screen
    // is gone.
    eng::NotificationCenter::getInstance()->addObserver(
        this, OkCancelBuyDialog::TOPIC_USE_COINS_OK,
        [this](eng::Ref* sender) { onOkCancelDialogBuy(sender); });
}

SelectionsQuorvel::~SelectionsQuorvel() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

void SelectionsQuorvel::onItemSelection(CustomTableViewData* /*data*/) {}

std::string SelectionsQuorvel::getTitle() { return "{NO TITLE}"; }

// An item without a coin price is open and its stored lock is not looked up. A priced one is
// locked as long as CommonSettings says so for its key.
void SelectionsQuorvel::initLock(CustomTableViewData* data, int /*index*/, Json::Value /*item*/) {
    if (!data) return;
    data->setLocked(data->getCoinPrice() > 0 &&
                    CommonSettings::getInstance()->isLocked(data->getKey()));
}

eng::Node* SelectionsQuorvel::createViewBackground() { return nullptr; }

void SelectionsQuorvel::tableCellTouched(eng::TableView* table, eng::TableViewCell* cell,
                                         CustomTableViewData* data) {
    if (!data || !cell) return;
    if (!data->isLocked()) {
        onItemSelection(data);
        return;
    }
    // A special offer is opened by the rate button on its card.
    if (data->isSpecialOffer()) return;

    // Removes a dialog left from an earlier touch, so the new one replaces it and does not stack
    // on top.
    removeChildByTag(kPurchaseDialogTag);
    GameSettingsSingleton* game = GameSettingsSingleton::getInstance();
    const int coins = game->getAvailableCoins();
    // Kept so that the right card can be redrawn when the purchase is confirmed later.
    touchedCellIndex = cell->getIdx();

    eng::RefPtr<OkCancelBuyDialog::DataParams> params(OkCancelBuyDialog::DataParams::create());
    params->availableCoins = coins;
    params->coinPrice = data->getCoinPrice();
    // From table cell to list index: a touch on cell 3 concerns _items[2].
    params->itemIndex = touchedCellIndex - 1;
    params->displayStars = data->isDisplayStars();
    params->totalStars = data->isDisplayStars() ? game->getTotalStars() : 0;
    params->starPrice = data->getStarPrice();

    // With 500 coins and a price of 300 the dialog offers OK and cancel; with 200 coins it offers
    // only OK. Items shown with stars get only OK too, whatever the coin balance.
    const bool affordable = !data->isDisplayStars() && coins >= data->getCoinPrice();
    OkCancelBuyDialog* dialog = OkCancelBuyDialog::create(
        affordable ? OkCancel::OK_CANCEL : OkCancel::OK_ONLY, params.get());
    if (dialog) {
        dialog->setTag(kPurchaseDialogTag);
        addChild(dialog, 100);
    } else {
        eng::log("selection: the purchase dialog could not be made");
    }
    SelectionScrollView::tableCellTouched(table, cell, data);
}

void SelectionsQuorvel::onOkCancelDialogBuy(eng::Ref* sender) {
    auto* dialog = dynamic_cast<OkCancelBuyDialog*>(sender);
    // While scenes change two screens may listen: only the dialog's own acts.
    if (!dialog || dialog->getParent() != this) return;
    // Both figures are read from the dialog, not from the current balance. A price equal to the
    // balance passes.
    if (dialog->getCoinPrice() > dialog->getAvailableCoins()) return;
    const int index = dialog->getItemIndex();
    if (index < 0 || index >= int(_items.size())) {
        eng::log("selection: purchase for item %d, which this screen does not list", index);
        return;
    }
    CustomTableViewData* data = _items[std::size_t(index)].get();
    // The flag is cleared before the redraw below, so the card is drawn as open. The unlock is
    // also stored under the item's key, which is what initLock asks for.
    data->setLocked(false);
    CommonSettings* settings = CommonSettings::getInstance();
    settings->unlock(data->getKey());
    GameSettingsSingleton::getInstance()->spendCoins(dialog->getCoinPrice());
    redrawCell(touchedCellIndex);
    settings->vibrateIfOn();
}

void SelectionsQuorvel::menuRateCallback(eng::Ref* /*sender*/) { CommonSettings::getInstance()->setRated(); }

void SelectionsQuorvel::redrawCell(int cellIndex) {
    if (eng::TableView* table = getTableView()) table->updateCellAtIndex(cellIndex);
}

// Looks the item up by key and moves the row left by the widths of the cards before it. With cards
// 200 wide, the third item is cell 3 and the shift is 400. An unknown key leaves the row alone; if
// a key occurs twice, the last one counts.
void SelectionsQuorvel::bringItemForward(const std::string& key) {
    eng::TableView* table = getTableView();
    if (!table) return;
    const auto& items = getItems();
    int cell = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->getKey() == key) cell = int(i) + 1;  // cell 0 is a spacer
    if (cell < 1) return;
    // Where the first card stands, right of the showroom ride, so the focus
    // (the card nearest the middle) starts on it.
    float shift = 0.f;
    for (int i = 1; i < cell; ++i) shift += tableCellSizeForIndex(table, i).width;
    table->setContentOffset(table->getContentOffset() - shift);
}

void SelectionsQuorvel::enableKeys() {
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        // Only the back key leaves; an open purchase dialog takes it as its cancel.
        if (key != eng::KeyCode::KEY_BACK || getChildByTag(kPurchaseDialogTag)) return;
        onBackKey();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
}

void SelectionsQuorvel::addShowroom(eng::Layer* wrapper,
                                    std::vector<std::unique_ptr<TerrainSectionDef>>& sections) {
    if (!wrapper) return;
    // Music is started before the level is looked at, so it plays even when no showroom can be
    // built.
    if (CommonSettings::getInstance()->isMusicOn()) {
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        audio->setBackgroundMusicVolume(0.3f);
        audio->playBackgroundMusic(kMusic, true);
    }

    GameSettingsSingleton* game = GameSettingsSingleton::getInstance();
    LevelDef* level = game->getCurrentLevel(false);
    TerrainSectionDef* first =
        level && !level->sections.empty() ? level->sections.front().get() : nullptr;
    if (!first) {
        eng::log("selection: the current level has no sections; no showroom behind the cards");
        return;
    }
    if (first->parallax) {
        std::vector<ParallaxDefNode*> nodes = first->parallax->nodePointers();
        // Placed at -100 so that it is drawn behind the world, which is added at the default
        // order.
        if (InfiniteParallaxLayer* backdrop = InfiniteParallaxLayer::create(nodes))
            wrapper->addChild(backdrop, -100);
    }

    std::vector<TerrainSectionDef*> defs;
    for (const char* file : {kShowroomScene, kRunOutScene}) {
        // defs keeps plain pointers while sections owns the objects. As each object sits behind
        // its own unique_ptr, they stay valid when the vector grows.
        sections.push_back(std::make_unique<TerrainSectionDef>());
        // The picture comes from the level's first section, so the showroom matches the current
        // terrain; only the layout files are its own.
        sections.back()->imgfile = first->imgfile;
        sections.back()->jsonfile = file;
        defs.push_back(sections.back().get());
    }
    if (InGameLayer* world = InGameLayer::create(defs, game->getCurrentHeroId())) {
        world->setHandleUserIntput(false);
        wrapper->addChild(world);
    } else {
        eng::log("selection: the showroom world could not be made");
    }
}
