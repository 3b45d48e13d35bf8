// Which level a race gets: premade levels first, then random ones that grow
// with the level index, over small data files written for each case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/ParallaxsDef.h"
#include "game/data/TerrainSectionDef.h"
#include "tests/support/TempDir.h"

namespace {

// Three terrains with their own backgrounds, three premade levels of the
// free terrain "meadow", six section templates and two finish templates.
const char* kData = R"({
  "terrains": [
    {"id": "meadow", "imgfile": "ground/meadow.png", "parallaxId": "bgMeadow"},
    {"id": "forest", "imgfile": "ground/forest.png", "parallaxId": "bgForest", "weather": 1},
    {"id": "glacier", "imgfile": "ground/glacier.png", "parallaxId": "bgGlacier", "weather": 2}
  ],
  "parallax": [
    {"id": "bgMeadow", "parallaxnode": [{"imgfile": "m.png"}]},
    {"id": "bgForest", "parallaxnode": [{"imgfile": "f.png"}]},
    {"id": "bgGlacier", "parallaxnode": [{"imgfile": "g.png"}]}
  ],
  "levels": [
    {"sections": [{"jsonfile": "p0a.json", "imgfile": "own.png"}, {"jsonfile": "fin0.json"}]},
    {"sections": [{"jsonfile": "p1a.json"}, {"jsonfile": "p1b.json"}, {"jsonfile": "fin0.json"}]},
    {"sections": [{"jsonfile": "p2a.json"}, {"jsonfile": "fin1.json"}]}
  ],
  "levelTemplatesJson": [
    {"jsonfile": "t0.json"}, {"jsonfile": "t1.json"}, {"jsonfile": "t2.json"},
    {"jsonfile": "t3.json"}, {"jsonfile": "t4.json"}, {"jsonfile": "t5.json"},
    null, {"jsonfile": "after_null.json"}
  ],
  "finishlineTemplatesJson": [{"jsonfile": "fin0.json"}, {"jsonfile": "fin1.json"}],
  "category": [
    {"key": "meadow", "cost": {"stars": 0}},
    {"key": "forest", "cost": {"stars": 10}},
    {"key": "glacier", "cost": {"stars": 20}},
    {"key": "mixed", "cost": {"stars": 30}}
  ]
})";

// Gives each test a temporary directory as the only place data is looked up, and resets the
// process-wide singletons. A test writes its data with load(), then works through g() and
// common(), which fetch the instance on each use, so a test can call load() again without holding
// on to an outdated one.
class LevelChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* director = eng::Director::getInstance();
        // The director outlives a single test, so a view set by an earlier one is kept and reused.
        if (!director->getView()) director->setView(eng::HeadlessView::create(eng::Size(480.f, 320.f)));
        eng::SettingsStore::getInstance()->resetForTests();
        eng::NotificationCenter::getInstance()->resetForTests();
        eng::FileUtils::getInstance()->setSearchPaths({dir});
        // The sink captures this fixture and writes to its logs, so TearDown must unset it before
        // the fixture goes away.
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        CommonSettings::resetForTests();
        // Fixes the shared random stream, so whatever is drawn from it repeats from run to run.
        eng::Random::seed(7);
    }

    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::FileUtils::getInstance()->setSearchPaths({});
    }

    // Both files are written before the singleton is reset, so the instance used afterwards finds
    // the new data. CommonSettings is not reset here: level indices stored earlier in the same
    // test stay.
    void load(const std::string& gamedata) {
        write("gamedata.json", gamedata);
        write("motoxlist.json", R"({"category":[{"key":"motoxo","cost":{"coins":0}}]})");
        GameSettingsSingleton::resetForTests();
    }

    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it. Binary mode writes the text byte for byte.
        std::ofstream(std::filesystem::path(dir) / name, std::ios::binary) << text;
    }

    GameSettingsSingleton* g() { return GameSettingsSingleton::getInstance(); }
    CommonSettings* common() { return CommonSettings::getInstance(); }

    // Races `category` at `index` from a fresh cache.
    LevelDef* levelAt(const std::string& category, int index) {
        g()->setCurrentCategory(category);
        // The index has to be stored before the level is requested. Passing false below asks for
        // the level at that index; true would advance it first.
        common()->setCurrentLevelIndex(category, index);
        return g()->getCurrentLevel(false);
    }

    // Searches for a fragment in everything logged since SetUp or since the test last cleared
    // logs, so tests with several cases clear it between them.
    bool logged(const std::string& fragment) const {
        for (const auto& line : logs)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // The template number of a "tN.json" section, -1 for anything else.
    static int templateOf(const TerrainSectionDef& s) {
        // Exactly seven characters leaves room for one digit: "t3.json" gives 3, while "p0a.json"
        // is too long and "m0.json" starts with the wrong letter, so both give -1.
        if (s.jsonfile.size() == 7 && s.jsonfile[0] == 't') return s.jsonfile[1] - '0';
        return -1;
    }

    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // test.
    static bool isFinish(const TerrainSectionDef& s) { return s.jsonfile.rfind("fin", 0) == 0; }

    // Every section's template is distinct, the last one is a finish and
    // only the last one is.
    static void expectWellFormed(const LevelDef& level, size_t ordinary) {
        // Guards the indexing below: for ordinary = 5 there must be six sections. The assertion
        // returns only from this helper, so the calling test carries on after a failure.
        ASSERT_EQ(level.sections.size(), ordinary + 1);
        std::set<int> seen;
        for (size_t i = 0; i < ordinary; ++i) {
            // The data has "after_null.json" behind a null entry, and that name gives -1 here. A
            // level that drew a template from behind the null would therefore fail.
            const int t = templateOf(*level.sections[i]);
            EXPECT_GE(t, 0) << level.sections[i]->jsonfile;
            // insert reports false in second when the number is already in the set, which is how a
            // repeated template shows up.
            EXPECT_TRUE(seen.insert(t).second) << "template " << t << " twice";
        }
        EXPECT_TRUE(isFinish(*level.sections.back())) << level.sections.back()->jsonfile;
        // Holds even where the terrain sets its own weather, as glacier does with 2: the finish
        // stays at 0.
        EXPECT_EQ(level.sections.back()->weather, 0);
        EXPECT_TRUE(level.generated);
    }

    // Must be declared before dir, because members are initialised in declaration order and dir is
    // taken from tmp.path().
    testsupport::TempDir tmp{"tavrox-levels"};
    const std::string dir = tmp.path().string();
    std::vector<std::string> logs;
};

}  // namespace

TEST_F(LevelChoiceTest, DefaultTerrainRacesPremadeLevelsThenRandomOnes) {
    load(kData);
    g()->setCurrentHeroId("motoxp");
    const char* firstFiles[] = {"p0a.json", "p1a.json", "p2a.json"};
    for (int index = 0; index < 3; ++index) {
        LevelDef* level = levelAt("meadow", index);
        ASSERT_NE(level, nullptr);
        // Compares addresses: a premade level is handed out as the very object in the list and not
        // as a copy, so the hero and terrain set on it stay in the list too.
        EXPECT_EQ(level, g()->levels[index].get());
        EXPECT_FALSE(level->generated);
        EXPECT_EQ(level->index, index);
        EXPECT_EQ(level->heroId, "motoxp");
        EXPECT_EQ(level->sections[0]->jsonfile, firstFiles[index]);
        // Re-skinned with the terrain the category key names.
        for (const auto& s : level->sections) {
            // The first section of the first level names "own.png" in the data, so this also shows
            // that the terrain's image replaces a section's own.
            EXPECT_EQ(s->imgfile, "ground/meadow.png");
            EXPECT_EQ(s->parallax, g()->parallaxes["bgMeadow"]);
        }
    }
    // Indices 0 to 2 use up the three premade levels, which makes 3 the first random one. Its
    // index still counts from the start of the terrain and not from the first random level.
    LevelDef* fourth = levelAt("meadow", 3);
    expectWellFormed(*fourth, 2);
    EXPECT_EQ(fourth->index, 3);
    EXPECT_EQ(fourth->heroId, "motoxp");
    // No premade level was changed into a generated one.
    for (const auto& premade : g()->levels) EXPECT_FALSE(premade->generated);
}

TEST_F(LevelChoiceTest, RandomLevelsGrowWithTheLevelIndex) {
    load(kData);
    // The expected counts follow 2 + index / 8 in whole numbers, capped at 5: 15 gives 2 + 1 = 3,
    // 16 gives 2 + 2 = 4, and 45 would give 7 but stays at 5. The cases sit on both sides of each
    // step.
    struct Case {
        int index;
        size_t sections;
    } cases[] = {{0, 2}, {7, 2}, {8, 3}, {15, 3}, {16, 4}, {23, 4}, {24, 5}, {45, 5}, {100000, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        // No premade level in this data belongs to glacier, so even index 0 is a random level
        // here.
        LevelDef* level = levelAt("glacier", c.index);
        expectWellFormed(*level, c.sections);
        EXPECT_EQ(level->index, c.index);
        for (size_t i = 0; i < level->sections.size(); ++i) {
            const TerrainSectionDef& s = *level->sections[i];
            EXPECT_EQ(s.imgfile, "ground/glacier.png");
            EXPECT_EQ(s.parallax, g()->parallaxes["bgGlacier"]);
            // Leaves out the last section: the finish has weather 0, as expectWellFormed has
            // already checked.
            if (i + 1 < level->sections.size()) {
                EXPECT_EQ(s.weather, 2);
            }
        }
    }
}

TEST_F(LevelChoiceTest, CachedLevelLivesUntilNextOrTerrainChange) {
    load(kData);
    LevelDef* first = levelAt("forest", 4);
    g()->setCurrentHeroId("motoxg");
    // The level is the same object, yet it carries the new hero: a cached level gets the current
    // hero when it is handed out again, without being rebuilt.
    LevelDef* again = g()->getCurrentLevel(false);
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->heroId, "motoxg");

    // Leaving a won race for the selection: the index moves, the cache does not.
    g()->setCurrentNextLevelIndex();
    EXPECT_EQ(common()->getCurrentLevelIndex("forest"), 5);
    EXPECT_EQ(g()->getCurrentLevel(false), first);
    // The stored index is already 5 while the cached level still says 4. The two may differ until
    // a new level is built.
    EXPECT_EQ(first->index, 4);

    // "Next level" advances and builds anew.
    LevelDef* next = g()->getCurrentLevel(true);
    EXPECT_EQ(common()->getCurrentLevelIndex("forest"), 6);
    // Advancing counts from the stored index, which had moved to 5, and not from the 4 of the
    // cached level, hence 6. The pointer first must not be used from here on, since its level has
    // been replaced in the cache.
    EXPECT_EQ(next->index, 6);
    EXPECT_EQ(g()->getCurrentLevel(false), next);

    // A terrain change drops the cache; the old terrain's index is untouched.
    g()->setCurrentCategory("glacier");
    LevelDef* other = g()->getCurrentLevel(false);
    EXPECT_EQ(other->sections[0]->imgfile, "ground/glacier.png");
    EXPECT_EQ(common()->getCurrentLevelIndex("forest"), 6);
    // Nothing has stored an index for glacier in this test, so it starts at 0.
    EXPECT_EQ(common()->getCurrentLevelIndex("glacier"), 0);
}

TEST_F(LevelChoiceTest, NextLevelWalksFromPremadeIntoRandom) {
    load(kData);
    g()->setCurrentCategory("meadow");
    // Unlike the tests that go through levelAt, this one stores no index itself: each call with
    // true moves it on by one, 0 to 1 to 2 to 3.
    EXPECT_EQ(g()->getCurrentLevel(false), g()->levels[0].get());
    EXPECT_EQ(g()->getCurrentLevel(true), g()->levels[1].get());
    EXPECT_EQ(g()->getCurrentLevel(true), g()->levels[2].get());
    LevelDef* random = g()->getCurrentLevel(true);
    EXPECT_TRUE(random->generated);
    EXPECT_EQ(random->index, 3);
    EXPECT_EQ(common()->getCurrentLevelIndex("meadow"), 3);
}

TEST_F(LevelChoiceTest, MixedLevelsShowEveryTerrain) {
    load(kData);
    // Ten seeds rule out luck. If the three terrains were drawn independently, all three would
    // differ in 2 of 9 levels, and ten times in a row in about 3 of ten million runs.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        g()->setLaunchSeed(uint32_t(seed));
        LevelDef* level = levelAt("mixed", 25);
        // Index 25 gives 2 + 25 / 8 = 5 ordinary sections, so section 5 is the finish and section
        // 4 the last ordinary one.
        expectWellFormed(*level, 5);
        // A set keeps each image once, so three entries after three sections mean that no terrain
        // came twice.
        std::set<std::string> firstThree;
        for (size_t i = 0; i < 3; ++i) firstThree.insert(level->sections[i]->imgfile);
        EXPECT_EQ(firstThree.size(), 3u) << "seed " << seed;
        // The finish section stays on the last section's terrain.
        EXPECT_EQ(level->sections[5]->imgfile, level->sections[4]->imgfile);
    }
    // A fixed section count without the switch keeps one terrain; a named
    // terrain never mixes.
    auto plain = g()->getRandomGenLevel(3, "mixed", false);
    for (const auto& s : plain->sections) EXPECT_EQ(s->imgfile, plain->sections[0]->imgfile);
    // The switch is on here, yet it has no effect because the category names a real terrain.
    auto named = g()->getRandomGenLevel(3, "forest", true);
    for (const auto& s : named->sections) EXPECT_EQ(s->imgfile, "ground/forest.png");
}

namespace {
// Flattens a level into one string of section and terrain image pairs, in order, so that two
// levels can be compared at once. Weather and parallax are not part of it.
std::string filesOf(const LevelDef& level) {
    std::string all;
    for (const auto& s : level.sections) all += s->jsonfile + ":" + s->imgfile + " ";
    return all;
}
}  // namespace

// A recipe alone decides the level: the shared stream neither changes it
// nor is moved by it.
TEST_F(LevelChoiceTest, RecipeBuildsTheSameLevelWhateverWasDrawnBefore) {
    load(kData);
    // The fields are the category, the level index and the seed.
    const LevelRecipe recipe{"mixed", 30, 12345u};
    // The two builds start from different states of the shared stream, seed 1 and seed 999 plus
    // one draw. A build that read from that stream would give two different levels.
    eng::Random::seed(1);
    auto first = g()->buildRandomLevel(recipe);
    eng::Random::seed(999);
    eng::Random::lrand48();
    // Taken right before the second build and compared right after it, so a single draw from the
    // shared stream in between would show.
    const uint64_t shared = eng::Random::state();
    auto second = g()->buildRandomLevel(recipe);
    EXPECT_EQ(eng::Random::state(), shared);
    EXPECT_EQ(filesOf(*first), filesOf(*second));
    ASSERT_TRUE(second->recipe.has_value());
    EXPECT_EQ(*second->recipe, recipe);
    EXPECT_EQ(second->index, 30);
    EXPECT_TRUE(second->generated);

    // Other seeds give other levels.
    std::set<std::string> seen;
    // Twelve seeds need not give twelve levels, so more than six different ones are enough. Index
    // 30 means five of six templates in some order, 720 orders, with at most two finishes: up to
    // 1440 levels.
    for (uint32_t seed = 1; seed <= 12; ++seed) seen.insert(filesOf(*g()->buildRandomLevel({"forest", 30, seed})));
    EXPECT_GT(seen.size(), 6u);

    // Premade levels carry no recipe; handed-out random ones carry theirs.
    EXPECT_FALSE(levelAt("meadow", 0)->recipe.has_value());
    LevelDef* random = levelAt("glacier", 9);
    ASSERT_TRUE(random->recipe.has_value());
    // Ties the two ways together: the recipe a handed-out level carries is the one recipeFor gives
    // for its terrain and index, and building from that again yields the same sections.
    EXPECT_EQ(*random->recipe, g()->recipeFor("glacier", 9));
    EXPECT_EQ(filesOf(*random), filesOf(*g()->buildRandomLevel(g()->recipeFor("glacier", 9))));
}

TEST_F(LevelChoiceTest, LaunchSeedDecidesTheRandomLevels) {
    load(kData);
    // Each start draws its own launch seed.
    const uint32_t before = g()->getLaunchSeed();
    // Loading resets the singleton, so the next g() works with a new instance and a launch seed of
    // its own.
    load(kData);
    EXPECT_NE(g()->getLaunchSeed(), before);

    // Sets the launch seed and joins the six forest levels from 20 to 25 into one string. Indices
    // 20 to 23 have four ordinary sections and 24 and 25 have five, so a change of length is
    // covered too.
    auto levelsOf = [&](uint32_t launch) {
        g()->setLaunchSeed(launch);
        std::string all;
        for (int index = 20; index < 26; ++index) all += filesOf(*levelAt("forest", index)) + "|";
        return all;
    };
    const std::string a = levelsOf(1);
    EXPECT_EQ(levelsOf(1), a);
    EXPECT_NE(levelsOf(2), a);

    // A new seed drops the cached random level built from the old one.
    g()->setLaunchSeed(3);
    LevelDef* cached = levelAt("forest", 20);
    // Copied by value before the seed changes, because the new seed drops the cached level and the
    // pointer cached must not be followed after that.
    const LevelRecipe old = *cached->recipe;
    g()->setLaunchSeed(4);
    LevelDef* fresh = g()->getCurrentLevel(false);
    ASSERT_TRUE(fresh->recipe.has_value());
    EXPECT_NE(fresh->recipe->seed, old.seed);

    // Seeds differ by terrain and by index.
    EXPECT_NE(GameSettingsSingleton::levelSeed(7, "forest", 5), GameSettingsSingleton::levelSeed(7, "glacier", 5));
    // These comparisons change one input at a time, first the terrain, then the index, then the
    // launch seed, so each of them must take part in the result.
    EXPECT_NE(GameSettingsSingleton::levelSeed(7, "forest", 5), GameSettingsSingleton::levelSeed(7, "forest", 6));
    EXPECT_NE(GameSettingsSingleton::levelSeed(7, "forest", 5), GameSettingsSingleton::levelSeed(8, "forest", 5));
}

// Templates name the terrains they suit and how hard they are: a terrain
// draws from its own pool, and harder templates come with higher indices.
TEST_F(LevelChoiceTest, TerrainPoolsAndDifficultyShapeRandomLevels) {
    load(R"({
      "terrains": [{"id": "forest", "imgfile": "f.png"}, {"id": "glacier", "imgfile": "g.png"}],
      "levelTemplatesJson": [
        {"jsonfile": "t0.json", "difficulty": 1},
        {"jsonfile": "t1.json", "difficulty": 1, "terrains": ["glacier"]},
        {"jsonfile": "t2.json", "difficulty": 2, "terrains": ["forest"]},
        {"jsonfile": "t3.json", "difficulty": 3},
        {"jsonfile": "t4.json", "difficulty": 5, "terrains": ["forest", "glacier"]},
        {"jsonfile": "t5.json", "difficulty": 5},
        {"jsonfile": "t6.json", "difficulty": 9}
      ],
      "finishlineTemplatesJson": [{"jsonfile": "fin0.json"}],
      "category": [{"key": "forest", "cost": {"stars": 0}}, {"key": "glacier", "cost": {"stars": 1}}]
    })");
    // Does no checking, unlike templateOf: for "fin0.json" it would return 'i' - '0' = 57. Use it
    // on ordinary sections only, never on the last one.
    auto templateNo = [](const TerrainSectionDef& s) { return s.jsonfile[1] - '0'; };
    int lateStartsOnThree = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Early: only difficulty 1, the glacier-only one never in the forest.
        auto early = g()->buildRandomLevel({"forest", 0, seed});
        ASSERT_EQ(early->sections.size(), 3u);
        // Index 0 asks for two sections, but t0 is the only template of difficulty 1 that the
        // forest may use. It has to come first, and the second section must fall back to a harder
        // one instead of borrowing t1 from glacier.
        EXPECT_EQ(templateNo(*early->sections[0]), 0);
        EXPECT_NE(templateNo(*early->sections[1]), 1) << "glacier template in the forest";
        // Late: difficulty 3 and up while they last (above the top counts
        // as the top), the top ones most often; the forest's never.
        auto late = g()->buildRandomLevel({"glacier", 40, seed});
        // Index 40 is past the cap: five ordinary sections and the finish.
        ASSERT_EQ(late->sections.size(), 6u);
        // Glacier can use four templates of difficulty 3 and up: t3, t4, t5 and t6. Templates do
        // not repeat, so the first four sections use these up and the fifth has to be an easier
        // one, t0 or t1.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_GE(templateNo(*late->sections[i]), 3) << "seed " << seed << " section " << i;
        }
        for (size_t i = 0; i < 5; ++i) EXPECT_NE(templateNo(*late->sections[i]), 2);
        if (templateNo(*late->sections[0]) == 3) ++lateStartsOnThree;
    }
    // With equal odds among the four hard templates, t3 would come first in about 40 / 4 = 10
    // levels. Staying below that shows that the top difficulties are preferred.
    EXPECT_LT(lateStartsOnThree, 10);
}

// Premade levels belong to the terrain they name; those naming none to the
// default terrain.
TEST_F(LevelChoiceTest, EachTerrainRacesItsOwnPremadeLevels) {
    load(R"({
      "terrains": [{"id": "meadow", "imgfile": "m.png"}, {"id": "forest", "imgfile": "f.png"}],
      "levels": [
        {"sections": [{"jsonfile": "m0.json"}, {"jsonfile": "fin0.json"}]},
        {"category": "forest", "sections": [{"jsonfile": "f0.json"}, {"jsonfile": "fin0.json"}]},
        {"sections": [{"jsonfile": "m1.json"}, {"jsonfile": "fin0.json"}]},
        {"category": "forest", "sections": [{"jsonfile": "f1.json"}, {"jsonfile": "fin0.json"}]}
      ],
      "levelTemplatesJson": [{"jsonfile": "t0.json"}, {"jsonfile": "t1.json"}, {"jsonfile": "t2.json"}],
      "finishlineTemplatesJson": [{"jsonfile": "fin0.json"}],
      "category": [{"key": "meadow", "cost": {"stars": 0}}, {"key": "forest", "cost": {"stars": 5}}]
    })");
    // The entries of the two terrains alternate in the data, so these lists also show that the
    // order within a terrain is kept.
    const char* meadow[] = {"m0.json", "m1.json"};
    const char* forest[] = {"f0.json", "f1.json"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(levelAt("meadow", i)->sections[0]->jsonfile, meadow[i]);
        LevelDef* f = levelAt("forest", i);
        // The index counts within the terrain's own levels: forest at 0 is the second entry of the
        // data and forest at 1 is the fourth.
        EXPECT_EQ(f->sections[0]->jsonfile, forest[i]);
        EXPECT_EQ(f->sections[0]->imgfile, "f.png");
        EXPECT_EQ(f->index, i);
    }
    // Each terrain has two premade levels of its own, so index 2 is past the end for both,
    // although the list holds four entries.
    EXPECT_TRUE(levelAt("forest", 2)->generated);
    EXPECT_TRUE(levelAt("meadow", 2)->generated);
}

TEST_F(LevelChoiceTest, StarThresholdsComeFromTheDataOrDefault) {
    // A pair is taken or refused as a whole. 95 and 80 are each possible percentages but in the
    // wrong order, and 0 with 101 is out of range; both rows fall back to 50 and 90 and leave a
    // line in the log.
    struct Case {
        const char* stars;
        int two, three;
        bool logged;
    } cases[] = {
        {"", 50, 90, false},
        {R"(, "stars": {"twoPercent": 60, "threePercent": 97})", 60, 97, false},
        {R"(, "stars": {"twoPercent": 95, "threePercent": 80})", 50, 90, true},
        {R"(, "stars": {"twoPercent": 0, "threePercent": 101})", 50, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        // Cleared per row, so a message from an earlier row cannot count for this one.
        logs.clear();
        // The fragment is spliced in as text ahead of the closing brace, which is why the rows
        // that set thresholds begin with a comma.
        load(std::string(R"({"terrains": [{"id": "forest"}])") + c.stars + "}");
        EXPECT_EQ(g()->twoStarPercent, c.two);
        EXPECT_EQ(g()->threeStarPercent, c.three);
        EXPECT_EQ(logged("star thresholds"), c.logged);
    }
}

TEST_F(LevelChoiceTest, SameSeedSameLevel) {
    load(kData);
    // No recipe is passed here, so the test puts the shared stream back to the same state before
    // each of the two calls to get the same level twice.
    eng::Random::seed(42);
    const std::string a = filesOf(*g()->getRandomGenLevel(4, "mixed", true));
    eng::Random::seed(42);
    EXPECT_EQ(filesOf(*g()->getRandomGenLevel(4, "mixed", true)), a);
}

// Data short of what a random level needs: it shrinks to what exists.
TEST_F(LevelChoiceTest, ShortDataClampsInsteadOfFailing) {
    struct Case {
        const char* name;
        const char* data;
        // Of the four sections requested, this many exist: each template is used at most once, so
        // two templates give two sections.
        size_t ordinary;   // ordinary sections of a 4-section request
        // Adds one section if true. A finish list that holds nothing but null counts as having no
        // templates, so that row ends with an ordinary section.
        bool finish;
        bool terrain;
        const char* log;
    } cases[] = {
        {"two templates",
         R"({"terrains": [{"id": "forest", "imgfile": "f.png"}],
             "levelTemplatesJson": [{"jsonfile": "t0.json"}, {"jsonfile": "t1.json"}],
             "finishlineTemplatesJson": [{"jsonfile": "fin0.json"}]})",
         2, true, true, "only 2 section templates"},
        {"no templates",
         R"({"terrains": [{"id": "forest", "imgfile": "f.png"}],
             "finishlineTemplatesJson": [{"jsonfile": "fin0.json"}]})",
         0, true, true, "only 0 section templates"},
        {"no finish templates",
         R"({"terrains": [{"id": "forest", "imgfile": "f.png"}],
             "levelTemplatesJson": [{"jsonfile": "t0.json"}, {"jsonfile": "t1.json"},
                                    {"jsonfile": "t2.json"}, {"jsonfile": "t3.json"}],
             "finishlineTemplatesJson": [null]})",
         4, false, true, "no finish-line templates"},
        {"no terrains",
         R"({"levelTemplatesJson": [{"jsonfile": "t0.json"}, {"jsonfile": "t1.json"},
                                    {"jsonfile": "t2.json"}, {"jsonfile": "t3.json"}],
             "finishlineTemplatesJson": [{"jsonfile": "fin0.json"}]})",
         4, true, false, "no terrains"},
        {"nothing at all", "{}", 0, false, false, "the random level is empty"},
        {"not even an object", "[1, 2]", 0, false, false, "the random level is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.data);
        logs.clear();
        // Asks for a named terrain and for the mix, since the two choose their terrain
        // differently. The log is kept across both, so one matching line from either is enough.
        for (const char* category : {"forest", "mixed"}) {
            auto level = g()->getRandomGenLevel(4, category, true);
            ASSERT_NE(level, nullptr);
            // May be zero: the last two rows give a level without sections, but still a level and
            // not a null pointer. The assertion also guards the access to back() further down.
            ASSERT_EQ(level->sections.size(), c.ordinary + (c.finish ? 1 : 0));
            for (size_t i = 0; i < c.ordinary; ++i) EXPECT_GE(templateOf(*level->sections[i]), 0);
            if (c.finish) {
                EXPECT_EQ(level->sections.back()->jsonfile, "fin0.json");
            }
            for (const auto& s : level->sections) {
                EXPECT_EQ(s->imgfile, c.terrain ? "f.png" : "");
                // None of these rows has a parallax list, so there is no background to attach.
                EXPECT_EQ(s->parallax, nullptr);
            }
        }
        EXPECT_TRUE(logged(c.log)) << c.name;
        // The level choice still hands out a level.
        common()->setCurrentLevelIndex(g()->getCurrentCategory(), 45);
        // Without dropping it, a level cached for the same terrain could be returned again and the
        // request at index 45, which asks for more sections than most rows have, would not be
        // tested.
        g()->dropCurrentLevel();
        EXPECT_NE(g()->getCurrentLevel(false), nullptr);
        EXPECT_NE(g()->getCurrentLevel(true), nullptr);
    }
}

TEST_F(LevelChoiceTest, DamagedStoredIndexRacesTheFirstLevel) {
    load(kData);
    // A negative stored index is treated as 0 and logged. The level's own index is 0 as well, so
    // the bad value does not travel on with the level.
    LevelDef* level = levelAt("meadow", -5);
    EXPECT_EQ(level, g()->levels[0].get());
    EXPECT_EQ(level->index, 0);
    EXPECT_TRUE(logged("negative"));
    // The same rule where no premade level exists: -1 gives the size of index 0, two ordinary
    // sections and the finish.
    expectWellFormed(*levelAt("forest", -1), 2);
}

TEST_F(LevelChoiceTest, UnknownBackgroundGivesNoParallax) {
    load(R"({"terrains": [{"id": "forest", "imgfile": "f.png", "parallaxId": "gone"}],
             "parallax": [{"id": "bgForest", "parallaxnode": []}],
             "levelTemplatesJson": [{"jsonfile": "t0.json"}],
             "finishlineTemplatesJson": [{"jsonfile": "fin0.json"}]})");
    auto level = g()->getRandomGenLevel(1, "forest", false);
    // The terrain names a background that is not in the list. That leaves the pointer null and the
    // sections usable, instead of failing the level.
    for (const auto& s : level->sections) EXPECT_EQ(s->parallax, nullptr);
    // Looking it up did not add a null background to the catalogue.
    EXPECT_EQ(g()->parallaxes.count("gone"), 0u);
}
