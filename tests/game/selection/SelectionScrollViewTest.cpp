/*
 * Checks the selection row from its JSON list down to the cards, the button row and the touches.
 * Each test writes a list, opens it in a recording subclass of the screen and runs a frame, then
 * looks cards up through the table, where cell 0 and the last cell are spacers. Results are read
 * from the records, the label texts, the settings store, the click count and the notifications. A
 * test that opens a second list first removes the earlier view from the scene.
 */
#include <string>
#include <vector>

#include "SelectionFixture.h"
#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/selection/CustomTableViewData.h"
#include "game/selection/CustomTableViewLayer.h"
#include "game/selection/SelectionScrollView.h"

namespace {

// Night has no "stars" in its cost, and "extra" and "ignored" are keys the reader must pass over
// without failing.
const char* kList = R"({
  "category": [
    {"imgfile": "images/selection/ride_motoxg.png", "title": "Green", "key": "g",
     "cost": {"coins": 0}},
    {"imgfile": "images/selection/ride_motoxn.png", "title": "Night", "key": "n",
     "cost": {"coins": 500}, "specialoffer": true},
    {"imgfile": "images/selection/terrain_forest.png", "title": "Forest", "key": "f",
     "cost": {"coins": 0, "stars": 12}, "displaystars": true, "extra": [1, 2]}
  ],
  "ignored": 1
})";

// The base screen with the back button switched on or off, recording the
// cards it is told about.
class TestScrollView : public SelectionScrollView {
public:
    // The flag is set in the constructor, so it is in place before init runs. A view that fails
    // init is deleted here, since it hasn't been handed to the autorelease pool yet.
    static TestScrollView* create(const std::string& file, bool backButton) {
        auto* view = new TestScrollView(backButton);
        if (!view->init(file)) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    }
    // Records the key, then lets the base act, so a touch has its normal effect as well.
    // Overriding this form hides the base's two-argument one; the using-declaration below brings
    // it back for the spacer test.
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell,
                          CustomTableViewData* data) override {
        touched.push_back(data ? data->getKey() : "?");
        SelectionScrollView::tableCellTouched(table, cell, data);
    }
    using SelectionScrollView::tableCellTouched;
    std::vector<std::string> touched;

private:
    explicit TestScrollView(bool backButton) { _showBackButton = backButton; }
};

class SelectionScrollViewTest : public SelectionFixture {
protected:
    // Writes over the same file on each call, so the newest list is the one read. `view` then
    // points to the new screen, and an earlier one has to be taken out of the scene by the caller.
    TestScrollView* open(const std::string& json, bool backButton = false) {
        view = TestScrollView::create(writeList("test-selection-list.json", json), backButton);
        scene->addChild(view);
        frames(1);
        return view;
    }
    eng::TableView* table() const { return view->getTableView(); }
    // The card shown for item `item` (cell item + 1), or null.
    CustomTableViewLayer* card(int item) const {
        eng::TableViewCell* cell = table()->cellAtIndex(item + 1);
        if (!cell || cell->getChildren().empty()) return nullptr;
        return dynamic_cast<CustomTableViewLayer*>(cell->getChildren().front());
    }
    // A missing card and a card without an info label give different texts, so a check for ""
    // can't pass just because the card isn't there.
    static std::string info(const CustomTableViewLayer* c) {
        if (!c) return "<no card>";
        auto* label = dynamic_cast<eng::Label*>(c->getChildByTag(CustomTableViewLayer::kTagInfoLabel));
        return label ? label->getString() : std::string();
    }

    TestScrollView* view = nullptr;
};

TEST_F(SelectionScrollViewTest, ReadsTheListIntoRecordsCellsAndSizes) {
    open(kList);
    const auto& items = view->getItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->getImageFile(), "images/selection/ride_motoxn.png");
    EXPECT_EQ(items[1]->getTitle(), "Night");
    EXPECT_EQ(items[1]->getCoinPrice(), 500);
    EXPECT_EQ(items[1]->getStarPrice(), -1) << "no \"stars\" in the cost";
    EXPECT_TRUE(items[1]->isSpecialOffer());
    EXPECT_FALSE(items[1]->isDisplayStars());
    EXPECT_EQ(items[2]->getStarPrice(), 12);
    EXPECT_TRUE(items[2]->isDisplayStars());
    EXPECT_FALSE(items[2]->isSpecialOffer());
    // Only the first item is open with the base lock rule.
    EXPECT_FALSE(items[0]->isLocked());
    EXPECT_TRUE(items[1]->isLocked());
    EXPECT_TRUE(items[2]->isLocked());

    eng::TableView* t = table();
    ASSERT_NE(t, nullptr);
    // Three items and a spacer at each end.
    EXPECT_EQ(view->numberOfCellsInTableView(t), 5);
    // The row stands right of the showroom ride (a quarter of the width and
    // a bit): cards as wide as the design has them where the row allows, and
    // spacers that let the first and last card reach its middle.
    const float rowLeft = 960.f * 0.25f + 540.f * 0.2f;
    const float rowWidth = 960.f - rowLeft;
    // In numbers: the row starts at 348 and is 612 wide, so the limits are 518.4, 489.6 and about
    // 541.5. The middle one wins: a cell is 489.6 wide and its card, 81 narrower, 408.6.
    const float cellWidth =
        std::min({0.54f * 960.f, 0.8f * rowWidth, 0.64f * 540.f * 517.f / 388.f + 0.15f * 540.f});
    const float cardWidth = cellWidth - 0.15f * 540.f;
    EXPECT_FLOAT_EQ(t->getPositionX(), rowLeft);
    EXPECT_FLOAT_EQ(t->getViewSize().width, rowWidth);
    EXPECT_FLOAT_EQ(view->tableCellSizeForIndex(t, 2).width, cellWidth);
    EXPECT_FLOAT_EQ(view->tableCellSizeForIndex(t, 2).height, 0.64f * 540.f);
    // The spacer is 101.7 wide; with half a card, 204.3, that makes 306, the middle of the
    // 612-wide row.
    EXPECT_NEAR(view->tableCellSizeForIndex(t, 0).width + cardWidth * 0.5f, rowWidth * 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(view->tableCellSizeForIndex(t, 4).width, view->tableCellSizeForIndex(t, 0).width);
    EXPECT_FLOAT_EQ(t->getPositionY(), 270.f - 0.45f * 0.64f * 540.f);

    // Spacers are empty; cards are inset.
    EXPECT_TRUE(t->cellAtIndex(0)->getChildren().empty());
    ASSERT_NE(card(0), nullptr);
    EXPECT_FLOAT_EQ(card(0)->getContentSize().width, cardWidth);
    // The card's index counts cells, not items, so the first item has 1.
    EXPECT_EQ(card(0)->getIdx(), 1);
    EXPECT_EQ(card(0)->getKey(), "g");
}

TEST_F(SelectionScrollViewTest, UnreadableListsGiveAnEmptyRowWithButtons) {
    // An empty file, broken JSON, a category that isn't an array, entries that aren't objects, and
    // a root that isn't an object. None of them may make create fail; only the two spacers are
    // left.
    const std::vector<std::string> bad = {"", "{not json", R"({"category": 3})",
                                          R"({"category": [1, "x"]})", "[]"};
    for (const std::string& json : bad) {
        logs.clear();
        open(json);
        EXPECT_TRUE(view->getItems().empty()) << json;
        EXPECT_EQ(view->numberOfCellsInTableView(table()), 2) << json;
        EXPECT_NE(view->getButtonMenu(), nullptr);
        view->removeFromParent();
    }
    // Goes round open(), which would write the file; the missing name has to turn up in the log.
    view = TestScrollView::create("no/such/list.json", false);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->getItems().empty());
    EXPECT_TRUE(logged("no/such/list.json"));
}

TEST_F(SelectionScrollViewTest, CardsShowEachState) {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    open(kList);
    // Open ride: picture and title only.
    CustomTableViewLayer* ride = card(0);
    ASSERT_NE(ride, nullptr);
    EXPECT_NE(ride->getChildByTag(CustomTableViewLayer::kTagPicture), nullptr);
    EXPECT_EQ(ride->getChildByTag(CustomTableViewLayer::kTagLock), nullptr);
    EXPECT_EQ(info(ride), "");
    auto* title = dynamic_cast<eng::Label*>(ride->getChildByTag(CustomTableViewLayer::kTagTitle));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Green");
    const float h = ride->getContentSize().height;
    const float w = ride->getContentSize().width;
    EXPECT_FLOAT_EQ(title->getSystemFontSize(), 0.1f * h);
    // Centred just above the 300-unit picture scaled to the card, but inside
    // the 388-unit panel.
    const float panelTop = h * 0.5f + 388.f * (w / 517.f) * 0.5f;
    EXPECT_FLOAT_EQ(title->getPositionY(),
                    std::min(h * 0.5f + 300.f * (w / 517.f) * 0.5f,
                             panelTop - title->getContentSize().height - 0.02f * h));
    EXPECT_LE(title->getPositionY() + title->getContentSize().height, panelTop);
    EXPECT_NEAR(title->getPositionX() + title->getContentSize().width * 0.5f, w * 0.5f, 0.01f);

    // Locked special offer: rate button and hint, not its price.
    CustomTableViewLayer* offer = card(1);
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(offer->getChildByTag(CustomTableViewLayer::kTagLock), nullptr);
    EXPECT_EQ(info(offer), "RATE TO UNLOCK");
    auto* rateMenu = offer->getChildByTag(CustomTableViewLayer::kTagRateMenu);
    ASSERT_NE(rateMenu, nullptr);
    eng::Node* rate = rateMenu->getChildren().front();
    // Exactly one action, so the pulse isn't started twice on the same button.
    EXPECT_EQ(rate->getNumberOfRunningActions(), 1u);
    const float restScale = rate->getScale();
    frames(30);
    EXPECT_GT(rate->getScale(), restScale * 1.05f) << "pulses";

    // Locked terrain: its star price; a plain locked ride: its coin price.
    table()->setContentOffset(-700.f);
    CustomTableViewLayer* terrain = card(2);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(info(terrain), "TO UNLOCK: 12 STARS");
    // The design's size, a share of the panel (shorter than the card when the
    // card is narrow), smaller only where the text would leave the card.
    auto* price = dynamic_cast<eng::Label*>(terrain->getChildByTag(CustomTableViewLayer::kTagInfoLabel));
    ASSERT_NE(price, nullptr);
    const float panel = std::min(h, w / 517.f * 388.f);
    EXPECT_LE(price->getSystemFontSize(), 0.072f * panel + 1e-3f);
    EXPECT_LE(price->getContentSize().width, 0.9f * w + 1.f);
    // Either the text has its full size, or it was shrunk no further than needed and still fills
    // the card's 0.9 share to within 2 units.
    EXPECT_TRUE(std::fabs(price->getSystemFontSize() - 0.072f * panel) < 1e-3f ||
                price->getContentSize().width >= 0.9f * w - 2.f);

    std::string noOffer = kList;
    // 20 is the length of the text being replaced. If kList no longer held it in this spelling,
    // find would give npos and replace would throw.
    noOffer.replace(noOffer.find("\"specialoffer\": true"), 20, "\"specialoffer\": false");
    view->removeFromParent();
    open(noOffer);
    EXPECT_EQ(info(card(1)), "TO UNLOCK: 500 COINS");
    ASSERT_NE(card(1), nullptr);
    EXPECT_EQ(card(1)->getChildByTag(CustomTableViewLayer::kTagRateMenu), nullptr);
    table()->setContentOffset(-700.f);

    // Open terrain: level reached and stars won, read from the store.
    struct Case {
        int levelIndex;
        std::vector<int> stars;
        const char* expected;
    } cases[] = {
        {0, {}, "LEVEL: 1 | STARS: 0"},
        {2, {3, 2, 3}, "LEVEL: 3 | STARS: 5"},  // level 2 not reached: its stars don't count
    };
    // The level shown is the stored index plus one, and the stars add up below that index: for
    // index 2 that is 3 + 2 = 5, without the last 3. The keys end in the item's key, and for stars
    // also the level, as in "starsf0".
    for (const Case& c : cases) {
        store->setIntegerForKey("currentLevelIndexf", c.levelIndex);
        for (std::size_t j = 0; j < c.stars.size(); ++j)
            store->setIntegerForKey("starsf" + std::to_string(j), c.stars[j]);
        // Changing the record doesn't redraw the card by itself; cell 3 is updated for that, and
        // the card is then looked up afresh rather than kept from before.
        view->getItems()[2]->setLocked(false);
        table()->updateCellAtIndex(3);
        EXPECT_EQ(info(card(2)), c.expected);
        ASSERT_NE(card(2), nullptr);
        EXPECT_EQ(card(2)->getChildByTag(CustomTableViewLayer::kTagLock), nullptr);
    }
}

TEST_F(SelectionScrollViewTest, TouchingACardClicksAndRedrawsItSpacersDoNothing) {
    open(kList);
    // A fifth of the way up the cells, at about y 184.
    const float y = table()->getPositionY() + 0.2f * view->getCellHeight();
    // The row starts right of the showroom ride, with the left spacer.
    const float spacer = table()->getPositionX() + 0.5f * view->tableCellSizeForIndex(table(), 0).width;
    tapAt(eng::Vec2(spacer, y));
    EXPECT_TRUE(view->touched.empty());
    EXPECT_EQ(clickPlays(), 0);

    // The card redraws with the record's current state.
    const float firstCard = 600.f;
    // The card was drawn open, so the price text below can only come from a redraw on touch. The
    // item costs 0 coins, which a locked card still shows.
    view->getItems()[0]->setLocked(true);
    tapAt(eng::Vec2(firstCard, y));
    EXPECT_EQ(view->touched, (std::vector<std::string>{"g"}));
    EXPECT_EQ(clickPlays(), 1);
    EXPECT_EQ(info(card(0)), "TO UNLOCK: 0 COINS");

    // The right spacer, with the row scrolled to its end.
    table()->setContentOffset(table()->minContentOffset());
    // At the row's end x 950 is 602 into the view and about 1662 into the row, inside the right
    // spacer, which runs from 1570.5 to 1672.2.
    tapAt(eng::Vec2(950.f, y));
    EXPECT_EQ(view->touched.size(), 1u);
    // The same spacer without a tap, straight through the two-argument form: it must return before
    // the recording override, which would add an entry.
    view->tableCellTouched(table(), table()->cellAtIndex(4));
    EXPECT_EQ(view->touched.size(), 1u);
    EXPECT_EQ(clickPlays(), 1);

    // Effects switched off: the card still answers, silently.
    eng::SettingsStore::getInstance()->setBoolForKey("fx", false);
    // Back to the start, so that x 600 falls on the first card again, 252 into a row whose first
    // card cell runs from 101.7 to 591.3.
    table()->setContentOffset(0.f);
    tapAt(eng::Vec2(firstCard, y));
    EXPECT_EQ(view->touched.size(), 2u);
    EXPECT_EQ(clickPlays(), 1);
}

TEST_F(SelectionScrollViewTest, ButtonRowWithAndWithoutBack) {
    // The scale is 0.84375, so a 112-unit button takes 94.5. With the back button present, the
    // rate button stands a further 8.4 to the right, at about 102.9.
    const float s = 540.f / 640.f;
    for (bool back : {false, true}) {
        open(kList, back);
        eng::Node* menu = view->getButtonMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FLOAT_EQ(menu->getPositionX(), s * 112.f);
        EXPECT_FLOAT_EQ(menu->getPositionY(), table()->getPositionY() - 0.4f * s * 112.f);
        const auto& items = menu->getChildren();
        ASSERT_EQ(items.size(), back ? 2u : 1u);
        // The rate button comes last in both layouts, and the back button, when there is one,
        // first.
        eng::Node* rate = items.back();
        EXPECT_FLOAT_EQ(rate->getScale(), s);
        EXPECT_FLOAT_EQ(rate->getPositionX(), back ? s * 112.f + s * 10.f : 0.f);
        if (back) {
            EXPECT_FLOAT_EQ(items.front()->getPositionX(), 0.f);
        }
        view->removeFromParent();
    }
}

TEST_F(SelectionScrollViewTest, RateToUnlockOpensRatesAndTellsTheRideScreen) {
    open(kList);
    eng::Ref* sender = nullptr;
    int posts = 0;
    // The observer writes to locals of this test by reference, so it is removed before they go out
    // of scope.
    eng::NotificationCenter::getInstance()->addObserver(
        this, "rate for free bike", [&](eng::Ref* s) {
            sender = s;
            ++posts;
        });
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    // Not rated beforehand, so the true found after the tap is the tap's doing.
    EXPECT_FALSE(store->getBoolForKey("rated", false));
    CustomTableViewLayer* offer = card(1);
    ASSERT_NE(offer, nullptr);
    eng::Node* rate = offer->getChildByTag(CustomTableViewLayer::kTagRateMenu)->getChildren().front();
    tapAt(centreOf(rate));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(sender, offer);
    // The default is true, so false shows that the tap really stored the unlocked state for key
    // "n".
    EXPECT_FALSE(store->getBoolForKey("islock-n", true));
    EXPECT_TRUE(store->getBoolForKey("rated", false));
    EXPECT_TRUE(view->touched.empty()) << "the button takes the touch, not the card";
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

}  // namespace
