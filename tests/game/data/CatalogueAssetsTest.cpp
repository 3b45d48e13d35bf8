// The shipped data files, read through the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "DataFixture.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/SafeJson.h"

namespace {

// Loads the real asset files for each test, so a failure here usually points at the data and not
// at the code that reads it.
class CatalogueAssetsTest : public DataFixture {
protected:
    // The base fixture is set up first, then the search is pointed at the real assets, and only
    // then is the catalogue read again. Reloading before useRealAssets would read whatever files
    // were in effect until then.
    void SetUp() override {
        DataFixture::SetUp();
        useRealAssets();
        reloadCatalogue();
        g = GameSettingsSingleton::getInstance();
    }
    GameSettingsSingleton* g = nullptr;
};

// Being a set, the result drops duplicates; callers compare its size with the list's to find them,
// and look for an empty string to find entries without a file name.
std::set<std::string> jsonfiles(const Json::Value& list) {
    std::set<std::string> out;
    for (unsigned i = 0; i < SafeJson::listSize(list); ++i) {
        out.insert(SafeJson::getString(list[i], "jsonfile"));
    }
    return out;
}

}  // namespace

TEST_F(CatalogueAssetsTest, LoadsWithoutComplaint) {
    // Any line the game logs while loading fails the test, and allLogs prints what was said.
    EXPECT_TRUE(gameLogs().empty()) << allLogs();
    EXPECT_EQ(g->defaultHeroId, "motoxo");
    EXPECT_EQ(g->getCurrentHeroId(), "motoxo");
    EXPECT_EQ(g->getCurrentCategory(), g->defaultCategory);
}

TEST_F(CatalogueAssetsTest, TerrainsCoverEveryWeatherWithLayeredBackgrounds) {
    ASSERT_GE(SafeJson::listSize(g->terrains), 3u);
    std::set<int> weathers;
    std::string dryDefault;
    for (unsigned i = 0; i < SafeJson::listSize(g->terrains); ++i) {
        const Json::Value& t = g->terrains[i];
        const std::string id = SafeJson::getString(t, "id");
        SCOPED_TRACE(id);
        const int weather = SafeJson::getInt(t, "weather", -1);
        weathers.insert(weather);
        // Remembers the first terrain in file order with weather 0; the default category is
        // compared with it below, so the order of the terrains in the file matters.
        if (weather == 0 && dryDefault.empty()) dryDefault = id;
        EXPECT_EQ(SafeJson::getString(t, "imgfile").rfind("images/terrain/", 0), 0u);

        // The count comes first because operator[] on a map adds a missing key, which would turn
        // an unknown id into a null entry.
        ASSERT_EQ(g->parallaxes.count(SafeJson::getString(t, "parallaxId")), 1u);
        const ParallaxsDef* bg = g->parallaxes[SafeJson::getString(t, "parallaxId")];
        ASSERT_NE(bg, nullptr);
        ASSERT_GE(bg->nodes.size(), 3u);
        const ParallaxDefNode* back = bg->nodes.front().get();
        const ParallaxDefNode* front = bg->nodes.back().get();
        // Layers are listed from back to front: the last one must be drawn above the first and
        // also scroll faster, which gives the impression of depth.
        EXPECT_LT(back->zorder, front->zorder);
        EXPECT_LT(back->velocity, front->velocity);
        EXPECT_TRUE(front->tileable);
        for (const auto& node : bg->nodes) {
            EXPECT_EQ(node->imgfile.rfind("images/parallax/", 0), 0u) << node->imgfile;
            // A path that is no longer than the folder prefix has no file name after it.
            EXPECT_GT(node->imgfile.size(), std::string("images/parallax/").size());
        }
    }
    // Compares the whole set, so besides the three required values it also rejects any other,
    // including the -1 that stands for a missing weather.
    EXPECT_EQ(weathers, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(g->defaultCategory, dryDefault);

    bool anyStill = false;
    for (const auto& entry : g->parallaxes) {
        ASSERT_NE(entry.second, nullptr) << entry.first;
        for (const auto& node : entry.second->nodes) anyStill |= !node->tileable;
    }
    EXPECT_TRUE(anyStill) << "no non-tileable sun or moon";
}

TEST_F(CatalogueAssetsTest, PremadeLevelsAndTemplates) {
    const std::set<std::string> templates = jsonfiles(g->levelTemplates);
    const std::set<std::string> finishes = jsonfiles(g->finishlineTemplates);
    // Two entries naming the same file collapse into one in the set, so the sizes differ as soon
    // as there is a duplicate.
    EXPECT_EQ(templates.size(), SafeJson::listSize(g->levelTemplates)) << "duplicate template";
    EXPECT_GE(templates.size(), 8u);
    EXPECT_GE(finishes.size(), 2u);
    for (const std::string& f : templates) EXPECT_EQ(f.rfind("templates/terrains/", 0), 0u) << f;
    EXPECT_EQ(templates.count(""), 0u);
    EXPECT_EQ(finishes.count(""), 0u);

    // Every terrain has its own premade levels.
    for (const char* key : {"meadow", "forest", "glacier", "mixed"})
        EXPECT_GE(g->premadeLevelsOf(key).size(), 5u) << key;
    ASSERT_EQ(g->levelCategories.size(), g->levels.size());
    // levels and levelCategories run in parallel: entry i of one belongs to entry i of the other,
    // which is why their sizes are asserted equal before the loop.
    for (size_t i = 0; i < g->levels.size(); ++i) {
        const LevelDef& level = *g->levels[i];
        SCOPED_TRACE(i);
        EXPECT_FALSE(level.generated);
        // At least two sections, so there is something to ride before the finish; it also makes
        // the back() below valid.
        ASSERT_GE(level.sections.size(), 2u);
        for (const auto& s : level.sections) {
            EXPECT_FALSE(s->jsonfile.empty());
            EXPECT_FALSE(s->imgfile.empty());
            EXPECT_NE(s->parallax, nullptr);
            // An empty category name marks a level that belongs to the default terrain.
            if (g->levelCategories[i].empty()) {
                EXPECT_EQ(s->weather, 0);  // the default terrain is dry
            }
        }
        EXPECT_EQ(finishes.count(level.sections.back()->jsonfile), 1u)
            << "a premade level must end at a finish line";
    }
}

TEST_F(CatalogueAssetsTest, CategoriesAndRidesCarryWhatTheSelectionNeeds) {
    // The mixed category is put in by hand, since a category may use that key as well as the id of
    // a terrain.
    std::set<std::string> terrainIds{GameSettingsSingleton::kMixedCategory};
    for (unsigned i = 0; i < SafeJson::listSize(g->terrains); ++i) {
        terrainIds.insert(SafeJson::getString(g->terrains[i], "id"));
    }
    auto checkItem = [](const Json::Value& item, bool stars) {
        EXPECT_FALSE(SafeJson::getString(item, "key").empty());
        EXPECT_FALSE(SafeJson::getString(item, "title").empty());
        EXPECT_EQ(SafeJson::getString(item, "imgfile").rfind("images/", 0), 0u);
        EXPECT_TRUE(SafeJson::member(item, "cost").isObject());
        EXPECT_TRUE(SafeJson::member(SafeJson::member(item, "cost"), "coins").isInt());
        // The fallback is the opposite of the wanted value, so a missing flag fails too: for a
        // ride, absent reads as true where false is expected.
        EXPECT_EQ(SafeJson::getBool(item, "displaystars", !stars), stars);
    };

    ASSERT_GE(SafeJson::listSize(g->categories), 3u);
    // Starting at -1 lets a first price of 0 pass. A missing price also reads as -1 and fails,
    // because each price must be strictly greater than the one before.
    int lastCost = -1;
    for (unsigned i = 0; i < SafeJson::listSize(g->categories); ++i) {
        const Json::Value& c = g->categories[i];
        SCOPED_TRACE(SafeJson::getString(c, "key"));
        checkItem(c, true);
        EXPECT_EQ(terrainIds.count(SafeJson::getString(c, "key")), 1u);
        const int cost = SafeJson::getInt(SafeJson::member(c, "cost"), "stars", -1);
        EXPECT_GT(cost, lastCost) << "star prices should rise";
        lastCost = cost;
    }
    // The first category has to cost nothing, so a new player has a terrain to start on.
    EXPECT_EQ(SafeJson::getInt(SafeJson::member(g->categories[0], "cost"), "stars", -1), 0);

    const std::string rideKeys[] = {"motoxo", "motoxy", "motoxg", "motoxp", "motoxn", "bicycle"};
    // Asserted, not just expected, because the loop below indexes both the rides and rideKeys up
    // to 5.
    ASSERT_EQ(SafeJson::listSize(g->rides), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        const Json::Value& r = g->rides[i];
        SCOPED_TRACE(rideKeys[i]);
        EXPECT_EQ(SafeJson::getString(r, "key"), rideKeys[i]);
        checkItem(r, false);
        const int coins = SafeJson::getInt(SafeJson::member(r, "cost"), "coins", -1);
        const bool rateToUnlock = SafeJson::getBool(r, "specialoffer", false);
        // The flag must be set on motoxn and on no other ride.
        EXPECT_EQ(rateToUnlock, rideKeys[i] == "motoxn");
        // Checks both directions at once: the first ride must cost 0, and a 0 on a later ride
        // fails.
        EXPECT_EQ(coins == 0, i == 0) << "only the default ride is free";
    }
}
