// The catalogue's rules, over small data files written for each case.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>

#include "DataFixture.h"
#include "engine/base/Ref.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/StoredKeys.h"

namespace {

// Gives the tests direct access to the stored values, so they can plant numbers the catalogue's
// setters would refuse and see what was really written.
eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

// Two terrains, two backgrounds (one given twice), levels exercising the
// section rules.
const char* kWorld = R"({
  /* comments are allowed */
  "terrains": [
    {"id": "dry", "imgfile": "images/terrain/dry.png", "parallaxId": "bgA"},
    {"id": "wet", "imgfile": "images/terrain/wet.png", "parallaxId": "bgB", "weather": 1},
    {"id": "wet", "imgfile": "images/terrain/second_wet.png", "parallaxId": "bgA", "weather": 2}
  ],
  "parallax": [
    {"id": "bgA", "parallaxnode": [
      {"imgfile": "old.png", "velocity": 9, "zorder": 9}]},
    {"id": "bgB", "parallaxnode": [
      {"imgfile": "sky.png", "velocity": 0.25, "zorder": 0},
      {"imgfile": "sun.png", "velocity": 0, "zorder": 1, "tileable": false},
      {"imgfile": "hills.png", "velocity": 1.5, "zorder": 2, "tileable": true},
      null,
      {"imgfile": "after_null.png"}]},
    {"id": "bgA", "parallaxnode": [{"imgfile": "new.png", "velocity": 2, "zorder": 3}]},
    null,
    {"id": "bgC", "parallaxnode": []}
  ],
  "levels": [
    {"sections": [
      {"jsonfile": "s0.json", "terrainId": "wet", "imgfile": "ignored.png", "parallaxId": "bgA"},
      {"jsonfile": "s1.json", "imgfile": "own.png", "parallaxId": "bgB"},
      {"jsonfile": "s2.json", "terrainId": "nowhere", "imgfile": "ignored.png"},
      {"jsonfile": "s3.json", "imgfile": "own.png", "parallaxId": "missing"},
      null,
      {"jsonfile": "after_null.json"}]},
    {"sections": []},
    null,
    {"sections": [{"jsonfile": "after_null_level.json"}]}
  ],
  "category": [
    {"key": "wet", "cost": {"stars": 5}},
    {"key": "dry", "cost": {"stars": 0}},
    {"key": "mixed", "cost": {"stars": 0}},
    {"key": "", "cost": {"stars": 0}}
  ]
})";

// Each test writes its own small data files through loadData. The g() helper asks for the
// singleton on every call, so no pointer is kept across a reload.
class CatalogueRulesTest : public DataFixture {
protected:
    GameSettingsSingleton* g() { return GameSettingsSingleton::getInstance(); }
};

}  // namespace

TEST_F(CatalogueRulesTest, Backgrounds) {
    loadData(kWorld);
    // Repeated ids, null entries and an empty background are all accepted without a log line.
    EXPECT_TRUE(gameLogs().empty()) << allLogs();
    // The list ends at its first null: bgC is never read.
    EXPECT_EQ(g()->parallaxes.count("bgC"), 0u);
    // Indexing with a missing key would add a null entry, so the pointer is checked before its
    // nodes are read.
    ASSERT_NE(g()->parallaxes["bgA"], nullptr);
    // A later background with the same id replaces the earlier one.
    ASSERT_EQ(g()->parallaxes["bgA"]->nodes.size(), 1u);
    // The data says only new.png; the loader puts the images/parallax/ folder in front.
    EXPECT_EQ(g()->parallaxes["bgA"]->nodes[0]->imgfile, "images/parallax/new.png");

    const ParallaxsDef* b = g()->parallaxes["bgB"];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, "bgB");
    ASSERT_EQ(b->nodes.size(), 3u);  // stops at the null layer
    EXPECT_EQ(b->nodes[0]->imgfile, "images/parallax/sky.png");
    EXPECT_FLOAT_EQ(b->nodes[0]->velocity, 0.25f);
    EXPECT_EQ(b->nodes[0]->zorder, 0);
    EXPECT_TRUE(b->nodes[0]->tileable);   // absent
    EXPECT_FALSE(b->nodes[1]->tileable);  // false
    EXPECT_TRUE(b->nodes[2]->tileable);   // true
    // The list of plain pointers must have one entry for each owned node.
    EXPECT_EQ(b->nodePointers().size(), 3u);
}

TEST_F(CatalogueRulesTest, PremadeSections) {
    loadData(kWorld);
    // The level with an empty section list still counts, so two levels come before the null; the
    // one after it is not read.
    ASSERT_EQ(g()->levels.size(), 2u);  // stops at the null level
    // The index is the level's position in the list, counted from 0.
    EXPECT_EQ(g()->levels[1]->index, 1);
    EXPECT_TRUE(g()->levels[1]->sections.empty());
    const LevelDef& level = *g()->levels[0];
    EXPECT_EQ(level.index, 0);
    EXPECT_TRUE(level.heroId.empty());
    // Six entries are listed, but the fifth is null, so s0 to s3 are kept and after_null.json is
    // dropped.
    ASSERT_EQ(level.sections.size(), 4u);  // stops at the null section

    struct Expect {
        const char* jsonfile;
        const char* imgfile;
        const char* parallax;  // nullptr: no background
        int weather;
    };
    const Expect expected[] = {
        // A known terrain wins over the section's own texture and background;
        // the first terrain with that id is taken.
        {"s0.json", "images/terrain/wet.png", "bgB", 1},
        {"s1.json", "own.png", "bgB", 0},
        // An unknown terrain leaves the section empty.
        {"s2.json", "", nullptr, 0},
        {"s3.json", "own.png", nullptr, 0},
    };
    // Goes by position, so the rows of expected must stay in the order of the sections in kWorld.
    // In s0 the weather of 1 shows that the first wet terrain was used, as the second has 2. In s3
    // an unknown background id costs the section only its background, not its own texture.
    for (size_t i = 0; i < level.sections.size(); ++i) {
        const TerrainSectionDef& s = *level.sections[i];
        SCOPED_TRACE(expected[i].jsonfile);
        EXPECT_EQ(s.jsonfile, expected[i].jsonfile);
        EXPECT_EQ(s.imgfile, expected[i].imgfile);
        if (expected[i].parallax) {
            ASSERT_NE(s.parallax, nullptr);
            EXPECT_EQ(s.parallax->id, expected[i].parallax);
        } else {
            EXPECT_EQ(s.parallax, nullptr);
        }
        // Weather comes from the terrain, so a section without a known terrain has 0.
        EXPECT_EQ(s.weather, expected[i].weather);
        EXPECT_TRUE(s.extraText.empty());
        EXPECT_FALSE(s.extraFlag);
    }
    EXPECT_EQ(level.sectionPointers().size(), 4u);
}

TEST_F(CatalogueRulesTest, SetSectionDefTerrainReskinsOrLeavesAlone) {
    loadData(kWorld);
    // A section made by hand, outside any level, shows that the function changes just the object
    // it is given.
    TerrainSectionDef s;
    s.imgfile = "keep.png";
    g()->setSectionDefTerrain("nowhere", &s, 0);
    EXPECT_EQ(s.imgfile, "keep.png");
    // The last argument does not end up in the weather: with 7 passed in, it is still the 0 of the
    // dry terrain.
    g()->setSectionDefTerrain("dry", &s, 7);
    EXPECT_EQ(s.imgfile, "images/terrain/dry.png");
    ASSERT_NE(s.parallax, nullptr);
    EXPECT_EQ(s.parallax->id, "bgA");
    EXPECT_EQ(s.weather, 0);
    g()->setSectionDefTerrain("dry", nullptr, 0);  // tolerated
}

TEST_F(CatalogueRulesTest, DefaultsAndStoredSelections) {
    // Stale terrain replaced; unknown ride kept.
    store().setStringForKey("CurrentCategory", "gone");
    // The bicycle is not in the ride list loaded below, yet it must survive, unlike the unknown
    // terrain.
    store().setStringForKey("CurrentHeroId", "bicycle");
    loadData(kWorld, R"({"category": [
        {"key": "nocost"},
        {"key": "paid", "cost": {"coins": 10}},
        {"key": "first", "cost": {"coins": 0}},
        {"key": "second", "cost": {"coins": 0}}]})");
    // In file order wet costs 5 stars, dry 0 and mixed 0, so dry is the first free one although
    // mixed costs the same.
    EXPECT_EQ(g()->defaultCategory, "dry");  // the first of the 0-star ones
    // The replacement is written to the store, not just returned by the getter.
    EXPECT_EQ(store().getStringForKey("CurrentCategory"), "dry");
    EXPECT_EQ(g()->getCurrentCategory(), "dry");
    // The entry without a cost is not taken as free and paid costs 10, so first wins; second is
    // free too but comes later.
    EXPECT_EQ(g()->defaultHeroId, "first");
    EXPECT_EQ(g()->getCurrentHeroId(), "bicycle");

    // A stored terrain that is in the list stays.
    g()->setCurrentCategory("wet");
    // Reading the files again repeats the check of the stored terrain. Wet passes it although it
    // costs 5 stars: being in the list is enough.
    reloadCatalogue();
    EXPECT_EQ(g()->getCurrentCategory(), "wet");

    // Nothing stored: the defaults answer, and nothing is written for the ride.
    store().resetForTests();
    reloadCatalogue();
    // With nothing stored the getter falls back to the default ride, and the next check shows that
    // asking for it did not store it.
    EXPECT_EQ(g()->getCurrentHeroId(), "first");
    EXPECT_FALSE(store().hasKey("CurrentHeroId"));
}

TEST_F(CatalogueRulesTest, NoFreeCategoryLeavesTheDefaultEmpty) {
    store().setStringForKey("CurrentCategory", "gone");
    // One category costs 3 stars and the other has no cost at all; neither counts as free.
    loadData(R"({"category": [{"key": "a", "cost": {"stars": 3}}, {"key": "b"}]})");
    EXPECT_EQ(g()->defaultCategory, "");
    EXPECT_TRUE(store().hasKey("CurrentCategory"));
    // The fallback x would come back if the key were absent, so this tells a value that was
    // written from one that was never there.
    EXPECT_EQ(store().getStringForKey("CurrentCategory", "x"), "");
}

TEST_F(CatalogueRulesTest, Coins) {
    loadData(kWorld);
    // Written straight into the store, past the setter, to imitate a damaged balance.
    store().setIntegerForKey("availablecoins", -10);
    store().setIntegerForKey("totalcoins", 7);
    EXPECT_EQ(g()->getAvailableCoins(), 0);
    // Counting starts from the 0 that the getter reports, not from the stored -10, so 50 coins
    // make 50 and not 40. The running total grows separately, from 7 to 57.
    EXPECT_EQ(g()->addCoins(50), 50);
    EXPECT_EQ(store().getIntegerForKey("availablecoins"), 50);
    EXPECT_EQ(store().getIntegerForKey("totalcoins"), 57);

    // A negative balance is ignored and the old 50 stays, while 0 is a valid value and is stored.
    g()->setAvailableCoins(-1);
    EXPECT_EQ(g()->getAvailableCoins(), 50);
    g()->setAvailableCoins(0);
    EXPECT_EQ(g()->getAvailableCoins(), 0);

    // Sums never wrap.
    g()->setAvailableCoins(INT_MAX - 1);
    // The plain sum would pass INT_MAX by 9, so the result stops at the limit instead of
    // overflowing.
    EXPECT_EQ(g()->addCoins(10), INT_MAX);
}

TEST_F(CatalogueRulesTest, SpendingCoinsTellsTheToolbar) {
    loadData(kWorld);
    int posts = 0;
    // Starts as a non-null marker that is never dereferenced; if the handler did not run, the
    // check for nullptr below would fail.
    eng::Ref* sender = reinterpret_cast<eng::Ref*>(1);
    // Only the address of this local matters: it identifies the observer when adding and removing
    // it.
    int observer = 0;
    eng::NotificationCenter::getInstance()->addObserver(
        &observer, "coins been used to buy something", [&](eng::Ref* s) {
            ++posts;
            sender = s;
            // The balance is stored before anyone hears of it.
            EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), 60);
        });
    // Setting the balance must not post on this topic, as just one post is expected after both
    // calls. Spending 40 of 100 leaves the 60 the handler looks for.
    g()->setAvailableCoins(100);
    g()->spendCoins(40);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(sender, nullptr);
    // The handler refers to locals of this test, so it has to be removed before they go out of
    // scope.
    eng::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(CatalogueRulesTest, TotalStarsOverNamedCategories) {
    loadData(kWorld);
    CommonSettings* cs = CommonSettings::getInstance();
    const char* keys[] = {"wet", "dry", "mixed", ""};
    int stars = 1;
    for (const char* key : keys) {
        // A level index of 2 means that levels 0 and 1 are counted; the stars given to level 2
        // must not add to the sum.
        cs->setCurrentLevelIndex(key, 2);
        cs->setStars(key, 0, stars);
        cs->setStars(key, 1, stars);
        cs->setStars(key, 2, 3);  // not reached
        // Each category gets a different number of stars per level, 1 for wet up to 4 for the
        // empty key, so the sum shows which ones were included.
        ++stars;
    }
    // That makes 2 + 4 + 6 = 12; counting the empty key as well would give 20.
    EXPECT_EQ(g()->getTotalStars(), 2 * 1 + 2 * 2 + 2 * 3);  // "" is skipped
}

TEST_F(CatalogueRulesTest, RandomStaysInRange) {
    loadData(kWorld);
    // The bound is exclusive, so 1 leaves only 0 as a result, and bounds of 0 or less give 0 as
    // well.
    EXPECT_EQ(g()->random(0), 0);
    EXPECT_EQ(g()->random(-5), 0);
    EXPECT_EQ(g()->random(1), 0);
    // A fixed seed makes the draws the same on each run. With 200 draws over 4 values, each value
    // is expected to turn up.
    eng::Random::seed(42);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int v = g()->random(4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CatalogueRulesTest, ChangingTerrainDropsTheCachedLevel) {
    loadData(kWorld);
    // ownedLevel holds the generated level and currentLevel is a plain pointer to it. Both must be
    // cleared together, or currentLevel would be left pointing at a deleted object.
    g()->ownedLevel = std::make_unique<LevelDef>();
    g()->ownedLevel->generated = true;
    g()->currentLevel = g()->ownedLevel.get();
    g()->setCurrentCategory("wet");
    EXPECT_EQ(g()->currentLevel, nullptr);
    EXPECT_EQ(g()->ownedLevel, nullptr);

    // A premade level is only forgotten, never deleted.
    g()->currentLevel = g()->levels[0].get();
    // This time currentLevel points into the premade list, which owns its levels, so clearing the
    // pointer must leave the list and its sections intact.
    g()->setCurrentCategory("dry");
    EXPECT_EQ(g()->currentLevel, nullptr);
    ASSERT_EQ(g()->levels.size(), 2u);
    EXPECT_EQ(g()->levels[0]->sections.size(), 4u);
}

TEST_F(CatalogueRulesTest, AdvertRequestsAndAnswers) {
    loadData(kWorld);
    GameSettingsSingleton* s = g();
    EXPECT_FALSE(s->isInterstitialReady());
    s->loadInterstitialAd();
    // Asking to show an advert when none is ready logs just the begin and end lines.
    s->showInterstitialAd();
    EXPECT_EQ(gameLogs(), (std::vector<std::string>{"loadInterstitialAd", "BEGIN showInterstitialAd",
                                              "END showInterstitialAd"}));
    logs.clear();

    struct Step {
        // A plain function pointer fits because the callbacks are static: they take only the
        // result code and reach the object through the singleton.
        void (*callback)(int);
        int code;
        bool readyAfter;
        const char* line;
    };
    // Each step starts from the state the one before left, so the order matters. A load with 1
    // makes the advert ready, a show with 0 keeps it, and a show with 3 uses it up. A load with 2
    // makes it ready again, and loads with 0 and -4 report failure and leave it not ready.
    const Step steps[] = {
        {&GameSettingsSingleton::onInterstitialLoaded, 1, true,
         "loadInterstitialAd_LOADED resultCode: 1"},
        {&GameSettingsSingleton::onInterstitialShown, 0, true, "loadInterstitialAd resultCode: 0"},
        {&GameSettingsSingleton::onInterstitialShown, 3, false, "loadInterstitialAd resultCode: 3"},
        {&GameSettingsSingleton::onInterstitialLoaded, 2, true,
         "loadInterstitialAd_LOADED resultCode: 2"},
        {&GameSettingsSingleton::onInterstitialLoaded, 0, false, "loadInterstitialAd_LOADED FAILED"},
        {&GameSettingsSingleton::onInterstitialLoaded, -4, false,
         "loadInterstitialAd_LOADED FAILED"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        // Emptied before each callback, so the comparison below proves that the step wrote exactly
        // one line.
        logs.clear();
        step.callback(step.code);
        EXPECT_EQ(s->isInterstitialReady(), step.readyAfter);
        EXPECT_EQ(gameLogs(), std::vector<std::string>{step.line});
    }
}
