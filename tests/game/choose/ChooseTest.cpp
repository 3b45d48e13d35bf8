/*
 * Drives the ride and terrain selection screens in a headless engine and checks locks, purchases,
 * key focus, music and the scene each choice leads to. The fixture starts the engine and clears
 * the settings before a test; the test then sets coins, stars or stored keys, opens a screen
 * through its wrapper scene and acts by touching cells, tapping dialog buttons or sending keys.
 * Scenes and dialogs advance only while frames() steps the director's loop, so a test must run
 * frames before it looks for a new scene or a closed dialog. Results are read from the screen's
 * items, the stored settings and the node tree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/app/Howto.h"
#include "game/app/LandingLayer.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/StoredKeys.h"
#include "game/dialogs/BaseDialog.h"
#include "game/scene/ButtonRUBELayer.h"
#include "game/dialogs/OkCancelBuyDialog.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/selection/CustomTableViewData.h"
#include "game/selection/CustomTableViewLayer.h"
#include "game/selection/SelectionToolbar.h"
#include "game/selection/SelectionsQuorvelCategory.h"
#include "game/selection/SelectionsQuorvelCategoryWrapper.h"
#include "game/selection/SelectionsQuorvelRide.h"
#include "game/selection/SelectionsQuorvelRideWrapper.h"
#include "game/world/TerrainBaseLayer.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Indices of the shipped lists: table cells are item + 1 (a spacer leads).
constexpr int kYellowCell = 2;   // "motoxy", 500 coins
// Cell 2 belongs to items[1], so the tests use the constant as it is when they ask the table and
// subtract 1 when they ask getItems().
constexpr int kForestCell = 2;   // "forest", 12 stars

// Walks depth first, a parent before its children, and appends to out without clearing it. A null
// node adds nothing. The pointers are borrowed from the tree and hold only as long as those nodes
// live.
void collectLabels(eng::Node* node, std::vector<eng::Label*>& out) {
    if (!node) return;
    if (auto* label = dynamic_cast<eng::Label*>(node)) out.push_back(label);
    for (eng::Node* child : node->getChildren()) collectLabels(child, out);
}

}  // namespace

// The selection screens headless: a 960 x 540 view, the null renderer and
// audio, an in-memory store and the shipped assets and lists.
class ChooseTest : public ::testing::Test {
public:
    // The audio pointer is taken after the engine has started, and the search path is set before a
    // test loads its list. Both settings singletons are reset so that coins, stars and unlocks do
    // not carry over from the test before.
    void SetUp() override {
        engine.start(eng::Size(960.f, 540.f));
        audio = engine.audio();
        eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        CommonSettings::resetForTests();
        GameSettingsSingleton::resetForTests();
        BaseDialog::setShownHook(nullptr);
    }

    // The collected log lines are printed only for a failed test, which keeps passing runs quiet.
    // The game settings are reset while the engine is still up.
    void TearDown() override {
        if (HasFailure())
            for (const std::string& line : logs) std::fprintf(stderr, "log: %s\n", line.c_str());
        GameSettingsSingleton::resetForTests();
        engine.stop();
    }

    // A failed ASSERT here leaves only run(), not the test that called it, which is why the tests
    // check the returned screen for null again. The single frame steps the director before anyone
    // asks for the running scene.
    void run(eng::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        eng::Director::getInstance()->runWithScene(scene);
        frames(1);
    }
    // One mainLoop call is one frame. The tests below wait 2 frames for a scene change and 90 for
    // a dialog to finish showing or closing.
    void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
    }
    // Screens are expected as the first child of their scene. The result is null when no scene
    // runs or the scene is empty.
    static eng::Node* runningRoot() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
    }
    // Null means either that nothing runs or that another kind of screen is in front, so the tests
    // use this to ask which screen they are on.
    template <class T>
    static T* running() {
        return dynamic_cast<T*>(runningRoot());
    }
    // Every call builds and runs a fresh scene. A test that loops must therefore fetch the screen
    // again in each round and not keep the pointer from the round before.
    SelectionsQuorvelRide* rideScreen() {
        run(SelectionsQuorvelRideWrapper::scene("motoxlist.json"));
        auto* wrapper = running<SelectionsQuorvelRideWrapper>();
        return wrapper ? wrapper->getScreen() : nullptr;
    }
    SelectionsQuorvelCategory* terrainScreen() {
        run(SelectionsQuorvelCategoryWrapper::scene("gamedata.json"));
        auto* wrapper = running<SelectionsQuorvelCategoryWrapper>();
        return wrapper ? wrapper->getScreen() : nullptr;
    }
    // Calls the screen's touch handler directly, without a hit test on the view. Offsets run from
    // 0 downwards: with a minimum of -250 the loop tries 0, -100 and -200, and -300 ends it. A
    // card that is already laid out causes no scrolling, and one that never appears fails the
    // assertion before the handler is called.
    static void touchCard(SelectionsQuorvel* screen, int cell) {
        eng::TableView* table = screen->getTableView();
        ASSERT_NE(table, nullptr);
        // Scroll until the card is laid out.
        for (float offset = 0.f; !table->cellAtIndex(cell) && offset >= table->minContentOffset();
             offset -= 100.f)
            table->setContentOffset(offset);
        ASSERT_NE(table->cellAtIndex(cell), nullptr) << "cell " << cell << " not laid out";
        screen->tableCellTouched(table, table->cellAtIndex(cell));
    }
    // Null when no child has the tag, so the same call proves both that a dialog opened and that
    // it has gone.
    static OkCancelBuyDialog* purchaseDialog(SelectionsQuorvel* screen) {
        return dynamic_cast<OkCancelBuyDialog*>(
            screen->getChildByTag(SelectionsQuorvel::kPurchaseDialogTag));
    }
    // The whole text must match, not a part of it. Without a color any color will do; with one, a
    // label that has the right text in another color is passed over.
    static bool hasLabel(eng::Node* root, const std::string& text, const eng::Color3B* color = nullptr) {
        std::vector<eng::Label*> labels;
        collectLabels(root, labels);
        for (eng::Label* l : labels)
            if (l->getString() == text && (!color || l->getColor() == *color)) return true;
        return false;
    }
    // Reads the number as the player sees it, from the label in the toolbar's status menu. When a
    // part is missing it returns a placeholder text instead of failing, so the comparison in the
    // test prints what was not found.
    static std::string toolbarCount(SelectionsQuorvel* screen) {
        for (eng::Node* child : screen->getChildren())
            if (auto* bar = dynamic_cast<SelectionToolbar*>(child)) {
                eng::Node* status = bar->getChildByTag(SelectionToolbar::kStatusMenuTag);
                auto* label = status ? dynamic_cast<eng::MenuItemLabel*>(
                                           status->getChildByTag(SelectionToolbar::kStatusLabelTag))
                                     : nullptr;
                return label && label->getLabel() ? label->getLabel()->getString() : "<none>";
            }
        return "<no toolbar>";
    }
    // Finds the drawn card inside a cell, or null when that cell is not laid out. Scroll to the
    // cell first, for instance with touchCard(). A redraw may put a new layer in the cell, so
    // fetch the card again after any change.
    static CustomTableViewLayer* card(SelectionsQuorvel* screen, int cell) {
        eng::TableViewCell* c = screen->getTableView()->cellAtIndex(cell);
        if (!c) return nullptr;
        for (eng::Node* child : c->getChildren())
            if (auto* layer = dynamic_cast<CustomTableViewLayer*>(child)) return layer;
        return nullptr;
    }
    // Down and up happen at one point within the same frame, so no movement lies between them.
    // Both calls must carry the same id to count as one finger.
    void tap(const eng::Vec2& p, intptr_t id = 1) {
        const intptr_t ids[] = {id};
        const float xs[] = {p.x};
        const float ys[] = {p.y};
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->handleTouchesBegin(1, ids, xs, ys);
        events->handleTouchesEnd(1, ids, xs, ys);
    }
    // Turns the button's place in the physics world into a view point at the moment of the call. A
    // circle may sit off its body's origin: with m_p at (1, 0) on an unrotated body at (5, 2) the
    // target is (6, 2), while other shapes use the body's origin (5, 2). ADD_FAILURE does not stop
    // the test, so an unknown action returns a point far outside the view, where a tap should meet
    // nothing.
    static eng::Vec2 buttonPoint(ButtonRUBELayer* layer, const std::string& action) {
        for (const _buttonInfo& b : layer->getButtons()) {
            if (b.onTouchEndName != action || !b.fixture) continue;
            b2Vec2 local(0.f, 0.f);
            if (b.fixture->GetType() == b2Shape::e_circle)
                local = static_cast<const b2CircleShape*>(b.fixture->GetShape())->m_p;
            return layer->worldToScreen(b.fixture->GetBody()->GetWorldPoint(local));
        }
        ADD_FAILURE() << "no button for " << action;
        return eng::Vec2(-1000.f, -1000.f);
    }
    void press(ButtonRUBELayer* layer, const std::string& action) { tap(buttonPoint(layer, action)); }
    // Sends only the release of the key, with no press before it.
    void backKey() {
        eng::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    }
    // Stars on the meadow's first levels (a level holds at most three).
    static void giveStars(int total) {
        CommonSettings* settings = CommonSettings::getInstance();
        int level = 0;
        // Fills levels from 0 with three stars each and puts the rest on the last one: 11 gives 3,
        // 3, 3, 2 and ends with level at 4, and 9 gives 3, 3, 3 and ends at 3. Stars stored
        // earlier on higher levels are not cleared here.
        for (; total > 0; ++level, total -= 3) settings->setStars("meadow", level, total >= 3 ? 3 : total);
        // Only the levels reached count.
        settings->setCurrentLevelIndex("meadow", level);
    }
    // Searches every line logged since SetUp for the given part, matching upper and lower case
    // exactly.
    bool logged(const std::string& part) const {
        for (const std::string& line : logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    testsupport::HeadlessEngine engine;
    // Borrowed from engine and usable from SetUp until the engine stops.
    eng::NullAudioBackend* audio = nullptr;
    std::vector<std::string> logs;
};

TEST_F(ChooseTest, RideScreenIsDressedAndLocksFollowTheCoinPrice) {
    SelectionsQuorvelRide* screen = rideScreen();
    ASSERT_NE(screen, nullptr);
    auto* wrapper = running<SelectionsQuorvelRideWrapper>();
    // Stays false both when the wrapper has no InGameLayer and when that layer accepts input, so
    // one check covers both.
    bool world = false;
    for (eng::Node* child : wrapper->getChildren())
        if (auto* w = dynamic_cast<InGameLayer*>(child)) world = !w->getHandleUserInput();
    EXPECT_TRUE(world) << "no showroom world with input off";
    EXPECT_EQ(toolbarCount(screen), "0");
    const auto& items = screen->getItems();
    // Must be an ASSERT, because the lines below index into the list.
    ASSERT_GE(items.size(), 5u);
    EXPECT_FALSE(items[0]->isLocked()) << "a free ride is open";
    EXPECT_FALSE(eng::SettingsStore::getInstance()->hasKey("islock-motoxo")) << "and stores nothing";
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_TRUE(items[i]->isLocked()) << i;
    EXPECT_FALSE(logged("could not")) << "every part of the scene was made";
}

TEST_F(ChooseTest, BuyingARideWithJustEnoughCoinsOpensItAndLeavesNone) {
    // Exactly the price of the yellow ride, which tests the edge where the coins just suffice: 500
    // - 500 leaves 0.
    GameSettingsSingleton::getInstance()->setAvailableCoins(500);
    SelectionsQuorvelRide* screen = rideScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(toolbarCount(screen), "500");
    touchCard(screen, kYellowCell);
    OkCancelBuyDialog* dialog = purchaseDialog(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), OkCancel::OK_CANCEL);
    EXPECT_TRUE(hasLabel(dialog, "USE 500 COINS (current: 500)"));
    EXPECT_EQ(screen->getTouchedCellIndex(), kYellowCell);
    // The dialog gets time to settle before its button is looked up and tapped, and as much again
    // before the results are read.
    frames(90);
    press(dialog, "ok");
    frames(90);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), 0);
    EXPECT_EQ(toolbarCount(screen), "0") << "the read-out follows at once";
    EXPECT_FALSE(screen->getItems()[kYellowCell - 1]->isLocked());
    EXPECT_FALSE(CommonSettings::getInstance()->isLocked("motoxy"));
    // Looked up only after the purchase, so this is the card as redrawn and not the locked one
    // that was touched.
    CustomTableViewLayer* yellow = card(screen, kYellowCell);
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(yellow->getChildByTag(CustomTableViewLayer::kTagLock), nullptr) << "the card was redrawn open";
    EXPECT_EQ(purchaseDialog(screen), nullptr);
    EXPECT_EQ(running<SelectionsQuorvelRideWrapper>()->getScreen(), screen) << "a purchase is no choice";
}

TEST_F(ChooseTest, NoPurchaseWithoutEnoughCoinsOrWhenDeclined) {
    // One way of not buying. The answer receives the test itself, so that it can use press() and
    // backKey() on the dialog that is open at that moment.
    struct Case {
        const char* name;
        int coins;
        OkCancel::DialogType kind;
        std::function<void(ChooseTest*, OkCancelBuyDialog*)> answer;
    };
    const Case cases[] = {
        {"499 coins, OK", 499, OkCancel::OK_ONLY, [](ChooseTest* t, OkCancelBuyDialog* d) { t->press(d, "ok"); }},
        {"cancel", 500, OkCancel::OK_CANCEL, [](ChooseTest* t, OkCancelBuyDialog* d) { t->press(d, "cancel"); }},
        {"back key", 500, OkCancel::OK_CANCEL, [](ChooseTest* t, OkCancelBuyDialog*) { t->backKey(); }},
    };
    const eng::Color3B red = eng::Color3B::RED;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for all three cases, so the store is cleared here for each. The coins
        // are set afterwards, so the reset cannot take them away again.
        eng::SettingsStore::getInstance()->resetForTests();
        GameSettingsSingleton::getInstance()->setAvailableCoins(c.coins);
        SelectionsQuorvelRide* screen = rideScreen();
        ASSERT_NE(screen, nullptr);
        touchCard(screen, kYellowCell);
        OkCancelBuyDialog* dialog = purchaseDialog(screen);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getKind(), c.kind);
        // Checks both directions: the red line must be there at 499 coins and must be absent at
        // 500.
        EXPECT_EQ(hasLabel(dialog, "PLAY GAME TO COLLECT COINS", &red), c.coins < 500);
        frames(90);
        c.answer(this, dialog);
        frames(90);
        EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), c.coins);
        EXPECT_TRUE(screen->getItems()[kYellowCell - 1]->isLocked());
        EXPECT_TRUE(CommonSettings::getInstance()->isLocked("motoxy"));
        EXPECT_EQ(purchaseDialog(screen), nullptr) << "the dialog closed";
        EXPECT_EQ(running<SelectionsQuorvelRideWrapper>()->getScreen(), screen) << "still on the ride screen";
    }
}

TEST_F(ChooseTest, TouchingALockedCardTwiceKeepsOneDialog) {
    SelectionsQuorvelRide* screen = rideScreen();
    ASSERT_NE(screen, nullptr);
    touchCard(screen, kYellowCell);
    touchCard(screen, kYellowCell + 1);
    int dialogs = 0;
    for (eng::Node* child : screen->getChildren())
        if (dynamic_cast<OkCancelBuyDialog*>(child)) ++dialogs;
    EXPECT_EQ(dialogs, 1);
    // The count alone cannot tell which dialog is left. The yellow ride costs 500, so a price of
    // 1500 shows that the dialog of the second card took the place of the first.
    EXPECT_EQ(purchaseDialog(screen)->getCoinPrice(), 1500);
}

TEST_F(ChooseTest, SpecialOfferOpensOnlyThroughRating) {
    SelectionsQuorvelRide* screen = rideScreen();
    ASSERT_NE(screen, nullptr);
    // A cell index like kYellowCell, so the item is items[4]. The ASSERT below stops the test if
    // the list no longer has the offer there.
    const int neon = 5;
    ASSERT_TRUE(screen->getItems()[neon - 1]->isSpecialOffer());
    touchCard(screen, neon);
    EXPECT_EQ(purchaseDialog(screen), nullptr) << "its card has its own button";
    // Has the table redraw the cell, which touchCard() has already scrolled into the layout,
    // before its card is fetched.
    screen->getTableView()->updateCellAtIndex(neon);
    CustomTableViewLayer* offer = card(screen, neon);
    ASSERT_NE(offer, nullptr);
    offer->menuSpecialOfferCallback();
    EXPECT_FALSE(screen->getItems()[neon - 1]->isLocked());
    EXPECT_TRUE(CommonSettings::getInstance()->isRated());
    // Fetched anew, because the card that ran the callback may have been replaced by the redraw.
    CustomTableViewLayer* redrawn = card(screen, neon);
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(redrawn->getChildByTag(CustomTableViewLayer::kTagRateMenu), nullptr);
}

TEST_F(ChooseTest, TerrainOpensAtItsStarPriceAndStaysOpen) {
    struct Step {
        int stars;
        bool locked;
    };
    // 11 locked, 12 opens, back at 9 it stays open.
    const Step steps[] = {{11, true}, {12, false}, {9, false}};
    // The order of the steps matters. The store is not cleared between them, so the unlock reached
    // at 12 stars is still there when the total falls to 9.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stars);
        // giveStars(9) writes only levels 0 to 2, so the three stars that the step with 12 put on
        // level 3 would remain and make the total 12 again.
        eng::SettingsStore::getInstance()->removeKey(StoredKeys::stars("meadow", 3));
        giveStars(s.stars);
        ASSERT_EQ(GameSettingsSingleton::getInstance()->getTotalStars(), s.stars);
        SelectionsQuorvelCategory* screen = terrainScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->getItems()[0]->isLocked()) << "the free terrain";
        EXPECT_EQ(screen->getItems()[kForestCell - 1]->isLocked(), s.locked);
        // The lock is stored under a longer name than the plain "forest" used for the category.
        // Asking the store as well as the item shows that the unlock is kept beyond this screen,
        // which the last step relies on.
        EXPECT_EQ(CommonSettings::getInstance()->isLocked("categoryselectionforest"), s.locked);
    }
}

TEST_F(ChooseTest, LockedTerrainShowsTheStarDialogAndSpendsNothing) {
    // Far more coins than needed, so a terrain that could be paid for with coins would show up as
    // a changed balance. The toolbar must read 4, the stars, and not 5000.
    GameSettingsSingleton::getInstance()->setAvailableCoins(5000);
    giveStars(4);
    SelectionsQuorvelCategory* screen = terrainScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(toolbarCount(screen), "4");
    touchCard(screen, kForestCell);
    OkCancelBuyDialog* dialog = purchaseDialog(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), OkCancel::OK_ONLY);
    EXPECT_EQ(dialog->getTotalStars(), 4);
    EXPECT_EQ(dialog->getStarPrice(), 12);
    frames(90);
    press(dialog, "ok");
    frames(90);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), 5000);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getTotalStars(), 4);
    EXPECT_TRUE(screen->getItems()[kForestCell - 1]->isLocked());
}

TEST_F(ChooseTest, TerrainChoiceLeadsToHowtoUntilItWasShownSevenTimes) {
    struct Case {
        int shown;
        bool howto;
    };
    // 6 and 7 lie on the two sides of the limit: after six showings the how-to screen still comes,
    // after seven the race starts at once.
    for (const Case& c : {Case{0, true}, Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.shown);
        eng::SettingsStore::getInstance()->setIntegerForKey("howtoshowcount", c.shown);
        SelectionsQuorvelCategory* screen = terrainScreen();
        ASSERT_NE(screen, nullptr);
        touchCard(screen, 1);
        touchCard(screen, 1);  // a second touch during the change does nothing
        EXPECT_TRUE(screen->isSelectionInProgress());
        // The scene has changed after these frames, so screen is not used below this point.
        frames(2);
        EXPECT_EQ(GameSettingsSingleton::getInstance()->getCurrentCategory(), "meadow");
        if (c.howto)
            EXPECT_NE(running<Howto>(), nullptr);
        else
            EXPECT_NE(running<GameLayer>(), nullptr);
    }
}

TEST_F(ChooseTest, TwoQuickTouchesStartOnlyTheFirstTerrain) {
    // 12 stars open the forest, so both touched terrains can be chosen and only the order of the
    // touches decides.
    giveStars(12);
    SelectionsQuorvelCategory* screen = terrainScreen();
    ASSERT_NE(screen, nullptr);
    touchCard(screen, kForestCell);
    touchCard(screen, 1);
    frames(2);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getCurrentCategory(), "forest");
}

TEST_F(ChooseTest, RideChoiceSetsTheHeroAndOpensTheTerrainScreen) {
    SelectionsQuorvelRide* screen = rideScreen();
    ASSERT_NE(screen, nullptr);
    touchCard(screen, 1);
    frames(2);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getCurrentHeroId(), "motoxo");
    EXPECT_NE(running<SelectionsQuorvelCategoryWrapper>(), nullptr);
}

TEST_F(ChooseTest, BackKeyLeadsOneScreenBackUnlessADialogIsOpen) {
    SelectionsQuorvelCategory* terrains = terrainScreen();
    ASSERT_NE(terrains, nullptr);
    ASSERT_NE(terrains->getButtonMenu(), nullptr);
    EXPECT_FALSE(terrains->getButtonMenu()->getChildren().size() < 2u) << "back and rate buttons";
    // No stars were given, so the forest is locked and the touch opens a dialog instead of
    // starting a race.
    touchCard(terrains, kForestCell);
    ASSERT_NE(purchaseDialog(terrains), nullptr);
    backKey();
    // Two frames are enough for a scene change elsewhere in these tests, so a key that had also
    // reached the screen would show here.
    frames(2);
    EXPECT_EQ(running<SelectionsQuorvelCategoryWrapper>()->getScreen(), terrains)
        << "the key closed the dialog only";
    // The first dialog must be gone before the next key, or it would still be there to take it.
    frames(90);
    ASSERT_EQ(purchaseDialog(terrains), nullptr);
    backKey();
    frames(2);
    SelectionsQuorvelRideWrapper* rides = running<SelectionsQuorvelRideWrapper>();
    ASSERT_NE(rides, nullptr) << "terrain screen -> ride screen";
    ASSERT_NE(rides->getScreen(), nullptr);
    EXPECT_EQ(rides->getScreen()->getButtonMenu()->getChildren().size(), 2u) << "back and rate buttons";
    backKey();
    frames(2);
    EXPECT_NE(running<LandingLayer>(), nullptr) << "ride screen -> landing screen";
}

TEST_F(ChooseTest, OnlyTheBackKeyLeavesAndAnOpenSettingsDialogTakesItFirst) {
    SelectionsQuorvelRide* rides = rideScreen();
    ASSERT_NE(rides, nullptr);
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    for (eng::KeyCode other : {eng::KeyCode::KEY_ENTER, eng::KeyCode::KEY_SPACE, eng::KeyCode::KEY_RIGHT_ARROW})
        events->dispatchKeyReleased(other);
    frames(2);
    ASSERT_EQ(running<SelectionsQuorvelRideWrapper>()->getScreen(), rides) << "other keys stay";

    SelectionToolbar* toolbar = nullptr;
    // Keeps the first toolbar found; later children are no longer looked at once it is set.
    for (eng::Node* child : rides->getChildren())
        if (!toolbar) toolbar = dynamic_cast<SelectionToolbar*>(child);
    ASSERT_NE(toolbar, nullptr);
    toolbar->menuInfoCallback(nullptr);
    frames(62);
    auto* settings = dynamic_cast<BaseDialog*>(toolbar->getChildByTag(SelectionToolbar::kSettingsDialogTag));
    ASSERT_NE(settings, nullptr);
    backKey();
    // Checked before another frame runs, so the key must start the closing at once. The dialog
    // itself is removed during the frames that follow.
    EXPECT_TRUE(settings->isClosing()) << "the dialog closes";
    frames(90);
    EXPECT_EQ(running<SelectionsQuorvelRideWrapper>()->getScreen(), rides) << "and the screen stays";
    EXPECT_EQ(toolbar->getChildByTag(SelectionToolbar::kSettingsDialogTag), nullptr);
    backKey();
    frames(2);
    EXPECT_NE(running<LandingLayer>(), nullptr);
}

TEST_F(ChooseTest, KeysMoveAlongTheCardsAndPressOneAsATapWould) {
    SelectionsQuorvelRide* rides = rideScreen();
    ASSERT_NE(rides, nullptr);
    eng::FocusNavigator* nav = eng::FocusNavigator::getInstance();
    nav->setHighlightVisible(true);
    // The focus starts on the first ride's card, so one step to the right reaches the yellow one.
    nav->move(eng::FocusNavigator::Direction::Right);
    frames(60);  // the row glides the yellow card to the middle (of the row)
    eng::TableView* row = rides->getTableView();
    eng::TableViewCell* yellow = row->cellAtIndex(kYellowCell);
    ASSERT_NE(yellow, nullptr);
    const eng::Rect box = eng::FocusNavigator::worldRectOf(yellow);
    // The middle of the row is its left edge plus half its width. The card's center may be up to
    // 20 units off.
    EXPECT_NEAR(box.getMidX(), row->getPositionX() + row->getViewSize().width * 0.5f, 20.f);
    // Counted before the press, so clicks heard earlier do not matter and exactly one more is
    // expected.
    const int clicks = audio->effectPlayCount("sounds/click.mp3");
    nav->pressBegan();
    nav->pressEnded();
    EXPECT_EQ(audio->effectPlayCount("sounds/click.mp3"), clicks + 1);
    ASSERT_NE(purchaseDialog(rides), nullptr) << "the locked card asks to buy";
    EXPECT_EQ(nav->getActiveModal(), purchaseDialog(rides));
    // The navigator is a singleton shared with the other tests, so the highlight is switched off
    // again.
    nav->setHighlightVisible(false);
}

TEST_F(ChooseTest, KeysStartOnTheCurrentRideAndTerrainNotTheFirst) {
    struct Case {
        bool ride;
        const char* key;
        int cell;  // its card's cell: after the spacer, in list order
    } cases[] = {{true, "motoxo", 1}, {true, "motoxp", 4}, {true, "bicycle", 6},
                 {false, "forest", 2}, {false, "mixed", 4}};
    eng::FocusNavigator* nav = eng::FocusNavigator::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameSettingsSingleton* game = GameSettingsSingleton::getInstance();
        // The choice must be set before the screen is built, since the screen takes its starting
        // card from it.
        if (c.ride) game->setCurrentHeroId(c.key);
        else game->setCurrentCategory(c.key);
        // The two screens have different types, so one side is cast to their common base for the
        // conditional to compile.
        SelectionsQuorvel* screen = c.ride ? static_cast<SelectionsQuorvel*>(rideScreen()) : terrainScreen();
        ASSERT_NE(screen, nullptr);
        frames(2);
        eng::FocusSource* source = nullptr;
        eng::FocusTarget target;
        ASSERT_TRUE(nav->getFocus(source, target));
        EXPECT_EQ(source, static_cast<eng::FocusSource*>(screen->getTableView()));
        // A cell's focus key is its index plus one, held as a pointer: cell 4 has the key 5. Cell
        // 0 would have the key 1, which differs from null.
        EXPECT_EQ(target.key, reinterpret_cast<const void*>(intptr_t(c.cell) + 1));
        // It stands right of the showroom ride, where the first card does.
        const eng::Rect box = eng::FocusNavigator::worldRectOf(screen->getTableView()->cellAtIndex(c.cell));
        // On the 960 wide view the card must lie between 240 and 1008, so it may reach a little
        // past the right edge.
        EXPECT_GT(box.getMinX(), 960.f * 0.25f);
        EXPECT_LT(box.getMaxX(), 960.f * 1.05f);
        // Drops the focus so that the next case has to find its own starting card.
        nav->reset();
    }
}

TEST_F(ChooseTest, MusicPlaysOnlyWhenSwitchedOnAndRatingIsStored) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music);
        eng::SettingsStore::getInstance()->setBoolForKey("music", music);
        // Clears what the round before left playing. Otherwise the round with music off could
        // still report the file started by the first one.
        audio->stopMusic(true);
        SelectionsQuorvelCategory* screen = terrainScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(audio->musicFile(), music ? "sounds/selection_bg_music.mp3" : "");
        if (music) {
            EXPECT_TRUE(audio->musicLooping());
            EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.3f);
        }
    }
    SelectionsQuorvelRide* rides = rideScreen();
    ASSERT_NE(rides, nullptr);
    EXPECT_FALSE(CommonSettings::getInstance()->isRated());
    rides->menuRateCallback(nullptr);
    EXPECT_TRUE(CommonSettings::getInstance()->isRated());
}

TEST_F(ChooseTest, APurchaseIsHeardOnlyByTheScreenThatOpenedTheDialog) {
    GameSettingsSingleton::getInstance()->setAvailableCoins(500);
    SelectionsQuorvelRide* screen = rideScreen();
    ASSERT_NE(screen, nullptr);
    // A second ride screen alive at the same time, as during a scene change.
    eng::RefPtr<SelectionsQuorvelRideWrapper> other(SelectionsQuorvelRideWrapper::create("motoxlist.json"));
    ASSERT_NE(other.get(), nullptr);
    touchCard(screen, kYellowCell);
    OkCancelBuyDialog* dialog = purchaseDialog(screen);
    ASSERT_NE(dialog, nullptr);
    frames(90);
    press(dialog, "ok");
    frames(90);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), 0) << "spent once";
    EXPECT_FALSE(screen->getItems()[kYellowCell - 1]->isLocked());
    // The other screen's item was made while the ride was locked. Still locked, it shows that this
    // screen did not act on a purchase made in the first one's dialog.
    EXPECT_TRUE(other->getScreen()->getItems()[kYellowCell - 1]->isLocked());
}
