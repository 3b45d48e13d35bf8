/*
 * Drives the purchase, quit and about dialogs in a headless engine by tapping their buttons or
 * sending the back key, then looks at what is left behind. The fixture adds a dialog to the scene
 * and runs frames until it has slid in; a test then taps and runs about 65 more frames, because
 * the dialog acts only after it has slid out. Purchases are seen through an observer that records
 * each sender and spends the coins, so a test can check both the number of posts and the balance.
 * Label texts and sprite visibility are read straight from the dialog's children.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/InfoDialog.h"
#include "game/dialogs/OkCancelBuyDialog.h"
#include "game/dialogs/QuitDialog.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Looks at direct children only and wants the exact text, so a label nested deeper or with one
// differing character gives nullptr.
eng::Label* labelWithText(eng::Node* node, const std::string& text) {
    for (eng::Node* child : node->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        if (label && label->getString() == text) return label;
    }
    return nullptr;
}

// Every text of the dialog, sorted.
std::vector<std::string> texts(eng::Node* node) {
    std::vector<std::string> out;
    for (eng::Node* child : node->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) out.push_back(label->getString());
    std::sort(out.begin(), out.end());
    return out;
}

// Brackets keep neighbouring texts apart: OK and QUIT become [OK][QUIT].
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "[" + l + "]";
    return out;
}

// The headless engine on a 960 x 540 view over the shipped assets, with a
// stand-in for the selection screen that spends the coins when the purchase
// is confirmed.
class ConfirmTest : public ::testing::Test {
protected:
    // The engine has to run before the director is used, and the stores are reset before any
    // dialog reads them. One frame is run so that the scene is in place before a test adds to it.
    void SetUp() override {
        engine.start(eng::Size(960.f, 540.f));
        eng::Director* director = eng::Director::getInstance();
        eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
        // The sink captures this fixture and fills logs, which lets a test search for a message
        // the dialog wrote.
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        CommonSettings::resetForTests();
        GameSettingsSingleton::resetForTests();
        scene = eng::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        eng::NotificationCenter::getInstance()->addObserver(
            this, OkCancelBuyDialog::TOPIC_USE_COINS_OK, [this](eng::Ref* sender) {
                // The sender is recorded even when the purchase below is not carried out, so an
                // unwanted post can't go unnoticed. The pointer is not retained; a test that uses
                // it after the slide must hold the dialog itself.
                senders.push_back(sender);
                auto* d = dynamic_cast<OkCancelBuyDialog*>(sender);
                if (d && d->getCoinPrice() <= d->getAvailableCoins())
                    GameSettingsSingleton::getInstance()->spendCoins(d->getCoinPrice());
            });
    }

    void TearDown() override {
        engine.stop();
        GameSettingsSingleton::resetForTests();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
    }

    // Begin and end use the same touch id and the same point, which makes a press without any
    // movement.
    void tap(const eng::Vec2& p) {
        const intptr_t ids[] = {1};
        const float xs[] = {p.x};
        const float ys[] = {p.y};
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->handleTouchesBegin(1, ids, xs, ys);
        events->handleTouchesEnd(1, ids, xs, ys);
    }

    void backKey() {
        eng::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(
            eng::KeyCode::KEY_BACK);
    }

    // Finds the button by its action name and turns a point of its physics fixture into screen
    // coordinates, so the tests need no fixed positions. For a circle that point is the circle's
    // centre, which may lie away from the body's origin; for other shapes the body's origin is
    // used.
    static eng::Vec2 buttonPoint(ButtonRUBELayer* layer, const std::string& action) {
        for (const _buttonInfo& b : layer->getButtons()) {
            if (b.onTouchEndName != action || !b.fixture) continue;
            b2Vec2 local(0.f, 0.f);
            if (b.fixture->GetType() == b2Shape::e_circle)
                local = static_cast<const b2CircleShape*>(b.fixture->GetShape())->m_p;
            return layer->worldToScreen(b.fixture->GetBody()->GetWorldPoint(local));
        }
        ADD_FAILURE() << "no button for " << action;
        // This point lies far outside the 960 x 540 view, so a tap that follows a failed lookup
        // should not land on another button.
        return eng::Vec2(-1000.f, -1000.f);
    }

    // A ride priced in coins, as the selection screen opens it: OK and
    // cancel only when the player can pay.
    OkCancelBuyDialog* showRide(int coins, int price, int index = 3) {
        // The stored balance is set to the same number the dialog is told, so a later check of
        // coins() measures what the purchase took.
        GameSettingsSingleton::getInstance()->setAvailableCoins(coins);
        auto* params = OkCancelBuyDialog::DataParams::create();
        params->availableCoins = coins;
        params->coinPrice = price;
        params->itemIndex = index;
        return show(OkCancelBuyDialog::create(
            coins >= price ? OkCancel::OK_CANCEL : OkCancel::OK_ONLY, params));
    }

    // Adds the dialog and lets it slide in.
    template <class D>
    D* show(D* dialog) {
        // EXPECT_NE records the failure but does not return, hence the separate null check;
        // callers then stop with their own ASSERT_NE.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        scene->addChild(dialog, 100, 0);
        // The buttons are looked up and tapped after these 62 frames, once the box has arrived.
        frames(62);
        return dialog;
    }

    int coins() const { return GameSettingsSingleton::getInstance()->getAvailableCoins(); }

    eng::Scene* scene = nullptr;
    std::vector<std::string> logs;
    std::vector<eng::Ref*> senders;
    testsupport::HeadlessEngine engine;
};

TEST_F(ConfirmTest, AffordableRideOffersTheCoinsAndOkPostsOnceWithItself) {
    OkCancelBuyDialog* d = showRide(500, 500, 4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getKind(), OkCancel::OK_CANCEL);
    for (const char* text : {"COINS TO UNLOCK", "USE 500 COINS (current: 500)", "OK", "Cancel"})
        EXPECT_NE(labelWithText(d, text), nullptr) << text << " in " << joined(texts(d));
    EXPECT_EQ(labelWithText(d, "PLAY GAME TO COLLECT COINS"), nullptr);
    // The size is a fraction of the view height: 0.0284375 of 540 is 15.35625.
    EXPECT_EQ(labelWithText(d, "USE 500 COINS (current: 500)")->getSystemFontSize(),
              0.0284375f * 540.f);
    for (const char* hidden : {"title", "subtitle", "subtitle2"})
        EXPECT_FALSE(d->getSpriteWithImageName(hidden)->isVisible()) << hidden;

    // The dialog removes itself from the scene after the slide, which could free it. This extra
    // reference keeps d usable for the checks below, until the matching release.
    d->retain();
    tap(buttonPoint(d, "ok"));
    // The slide out is caught halfway: after 30 frames nothing may have been posted, and after 35
    // more, 65 in all, exactly one post must have arrived.
    frames(30);
    EXPECT_TRUE(senders.empty()) << "posts only once off screen";
    frames(35);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], d);
    EXPECT_EQ(d->getItemIndex(), 4);
    // The observer spent the whole balance: 500 minus 500.
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(d->getParent(), nullptr) << "it removed itself";
    d->release();
    // A tap at the middle of the view after the dialog has gone must not cause a second post.
    tap(eng::Vec2(480.f, 270.f));
    frames(5);
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(ConfirmTest, ShortBalanceShowsTheRedHintOkOnlyAndBuysNothing) {
    OkCancelBuyDialog* d = showRide(499, 500);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getKind(), OkCancel::OK_ONLY);
    for (const char* text : {"TO UNLOCK YOU NEED", "500 COINS (current: 499)", "OK"})
        EXPECT_NE(labelWithText(d, text), nullptr) << text << " in " << joined(texts(d));
    EXPECT_EQ(labelWithText(d, "Cancel"), nullptr);
    // An OK_ONLY box keeps its cancel sprite in the tree but hides it, so the test checks
    // visibility and not absence.
    EXPECT_FALSE(d->getSpriteWithImageName("cancel")->isVisible());
    eng::Label* hint = labelWithText(d, "PLAY GAME TO COLLECT COINS");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getColor().r, 255);
    EXPECT_EQ(hint->getColor().g, 0);
    EXPECT_EQ(hint->getColor().b, 0);
    // 0.018625 of the 540 high view is 10.0575, smaller than the main lines.
    EXPECT_FLOAT_EQ(hint->getSystemFontSize(), 0.018625f * 540.f);
    EXPECT_FALSE(d->getSpriteWithImageName("subtitle2")->isVisible());

    tap(buttonPoint(d, "ok"));
    frames(65);
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(coins(), 499);
    EXPECT_EQ(scene->getChildren().size(), 0u);
}

TEST_F(ConfirmTest, OfferOpenedWhereNothingCanBeBoughtPostsNothing) {
    // The kind is the caller's choice; the dialog checks again.
    struct Case {
        const char* what;
        int coins, price;
        bool stars;
    };
    // Both cases ask for OK_CANCEL on purpose. In the second, 0 coins would cover a price of 0, so
    // comparing coins alone would let it through; only the stars flag can stop the post.
    for (const Case& c : {Case{"too few coins", 499, 500, false},
                          Case{"priced in stars", 0, 0, true}}) {
        GameSettingsSingleton::getInstance()->setAvailableCoins(c.coins);
        auto* params = OkCancelBuyDialog::DataParams::create();
        params->availableCoins = c.coins;
        params->coinPrice = c.price;
        params->displayStars = c.stars;
        params->starPrice = 12;
        OkCancelBuyDialog* d = show(OkCancelBuyDialog::create(OkCancel::OK_CANCEL, params));
        ASSERT_NE(d, nullptr);
        tap(buttonPoint(d, "ok"));
        frames(65);
        EXPECT_TRUE(senders.empty()) << c.what;
        EXPECT_EQ(coins(), c.coins) << c.what;
        // A refused purchase still closes the box, so no child may remain, and the next case
        // starts with an empty scene.
        EXPECT_EQ(scene->getChildren().size(), 0u) << c.what;
    }
}

TEST_F(ConfirmTest, CancelAndBackKeyBuyNothing) {
    for (bool viaBack : {false, true}) {
        senders.clear();
        OkCancelBuyDialog* d = showRide(500, 500);
        ASSERT_NE(d, nullptr);
        d->retain();
        // The rest position is read before the dialog leaves and serves as the unit for the end of
        // the slide.
        const float rest = d->getRestPosition().x;
        if (viaBack) {
            backKey();
        } else {
            tap(buttonPoint(d, "cancel"));
        }
        frames(65);
        EXPECT_TRUE(senders.empty()) << viaBack;
        EXPECT_EQ(coins(), 500) << viaBack;
        // Both ways of cancelling leave to the right and stop at three times the rest position; a
        // box resting at x = 480 would end at 1440.
        EXPECT_NEAR(d->getPositionX(), 3.f * rest, 1e-3f) << "slid right " << viaBack;
        EXPECT_EQ(d->getParent(), nullptr) << viaBack;
        d->release();
    }
}

TEST_F(ConfirmTest, TerrainPricedInStarsTellsTheStarsNeeded) {
    auto* params = OkCancelBuyDialog::DataParams::create();
    params->displayStars = true;
    params->starPrice = 12;
    params->totalStars = 7;
    params->availableCoins = 9999;  // coins play no part for stars
    OkCancelBuyDialog* d = show(OkCancelBuyDialog::create(OkCancel::OK_ONLY, params));
    ASSERT_NE(d, nullptr);
    // Comparing the full list also proves that there is no other label, such as Cancel. The digit
    // sorts before the capital letters, so the price line comes first.
    EXPECT_EQ(joined(texts(d)),
              "[12 STARS (current: 7)][OK][PLAY GAME TO COLLECT STARS][TO UNLOCK YOU NEED]");
    EXPECT_EQ(labelWithText(d, "PLAY GAME TO COLLECT STARS")->getColor().g, 0);
    tap(buttonPoint(d, "ok"));
    frames(65);
    EXPECT_TRUE(senders.empty());
}

TEST_F(ConfirmTest, MissingPurchaseFactsShowZerosAndSayWhy) {
    // With a null parameter object the dialog must still be built, with zeros in its text and -1
    // as the item index.
    OkCancelBuyDialog* d = show(OkCancelBuyDialog::create(OkCancel::OK_ONLY, nullptr));
    ASSERT_NE(d, nullptr);
    EXPECT_NE(labelWithText(d, "0 COINS (current: 0)"), nullptr) << joined(texts(d));
    EXPECT_EQ(d->getItemIndex(), -1);
    bool said = false;
    // Only a fragment of the message is searched for, so the rest of the wording may change
    // without breaking the test.
    for (const std::string& line : logs) said |= line.find("purchase facts") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(ConfirmTest, QuitDialogOkEndsTheDirectorAndCancelDoesNot) {
    // Cancel goes first because it expects a director that is not ending; OK asks the director to
    // end, and nothing is shown after it.
    for (const char* action : {"cancel", "ok"}) {
        QuitDialog* d = show(QuitDialog::create());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getKind(), OkCancel::OK_CANCEL);
        for (const char* text : {"QUIT", "Do you want to quit?", "OK", "Cancel"})
            EXPECT_NE(labelWithText(d, text), nullptr) << text;
        EXPECT_FALSE(d->getSpriteWithImageName("title2")->isVisible());
        tap(buttonPoint(d, action));
        frames(65);
        EXPECT_EQ(eng::Director::getInstance()->isEnding(), std::string(action) == "ok") << action;
        EXPECT_EQ(scene->getChildren().size(), 0u) << action;
    }
}

TEST_F(ConfirmTest, QuitDialogTakesTheCallersFunctions) {
    QuitDialog* d = show(QuitDialog::create());
    ASSERT_NE(d, nullptr);
    int oks = 0;
    // Replaces the functions after creation. The caller's OK function runs instead of the built-in
    // one, which is why the director must not be ending afterwards.
    d->setCallbacks([&oks]() { ++oks; }, nullptr);
    tap(buttonPoint(d, "ok"));
    frames(65);
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(eng::Director::getInstance()->isEnding());
}

TEST_F(ConfirmTest, InfoDialogShowsItsLinesAndTheBackKeyClosesItThroughCancel) {
    InfoDialog* d = show(InfoDialog::create());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getKind(), OkCancel::OK_ONLY);
    // The expected string follows the sorted order A, D, O, S, so a new line of text in the dialog
    // has to be entered here at its sorted place.
    EXPECT_EQ(joined(texts(d)), std::string("[ABOUT][") + InfoDialog::kDesignLine + "][OK][" +
                                    InfoDialog::kThanksLine + "]");
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(std::string(InfoDialog::kDesignLine).rfind("Design & Code: ", 0), 0u);
    EXPECT_EQ(std::string(InfoDialog::kThanksLine).rfind("Special Thanks: ", 0), 0u);
    for (const char* hidden : {"title", "title2", "subtitle", "subtitle2", "cancel"})
        EXPECT_FALSE(d->getSpriteWithImageName(hidden)->isVisible()) << hidden;

    int oks = 0;
    int cancels = 0;
    d->setCallbacks([&oks]() { ++oks; }, [&cancels]() { ++cancels; });
    d->retain();
    const float rest = d->getRestPosition().x;
    // The box has no visible cancel button, yet the back key must run the cancel function and
    // leave the OK function alone.
    backKey();
    frames(65);
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_NEAR(d->getPositionX(), 3.f * rest, 1e-3f) << "the cancel slide goes right";
    EXPECT_EQ(d->getParent(), nullptr);
    d->release();
}

}  // namespace
