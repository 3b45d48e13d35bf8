// Broken and hostile data files: the catalogue logs the file and its problem,
// keeps whatever is sound (or nothing), and never crashes or throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "DataFixture.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/LevelRecipe.h"
#include "game/data/TerrainSectionDef.h"
#include "game/data/SafeJson.h"

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * n);
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// One broken file and the problem its log line must name. The text is unused when writeFile is
// false.
struct HostileCase {
    const char* name;
    bool writeFile;       // false: the file is missing
    std::string text;
    const char* logPart;  // expected in a line that also names the file
};

// Adds to DataFixture the checks shared by these tests: which file a log line blames, and what an
// empty catalogue looks like.
class HostileDataTest : public DataFixture {
protected:
    GameSettingsSingleton* g() { return GameSettingsSingleton::getInstance(); }

    // Both parts must appear in the same line. Two separate logged() calls would also accept a
    // line that names the file and another that names the problem.
    bool loggedAboutFile(const char* file, const char* part) const {
        for (const std::string& line : logs) {
            if (line.find(file) != std::string::npos && line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The state after an unusable gamedata.json. listSize gives 0 for a value that is no list, so
    // the check holds whether a member is null or an empty list.
    void expectEmpty() {
        EXPECT_TRUE(g()->levels.empty());
        EXPECT_EQ(SafeJson::listSize(g()->terrains), 0u);
        EXPECT_EQ(SafeJson::listSize(g()->categories), 0u);
        EXPECT_EQ(SafeJson::listSize(g()->levelTemplates), 0u);
        EXPECT_EQ(SafeJson::listSize(g()->finishlineTemplates), 0u);
        EXPECT_EQ(g()->defaultCategory, "");
    }
};

// The brackets balance, 100000 of each, so the text is well formed and its depth alone must make
// the parser refuse it.
const std::string kDeep = repeat("[", 100000) + repeat("]", 100000);

}  // namespace

TEST_F(HostileDataTest, BrokenGameDataFiles) {
    // The cases go from no file, through text that does not parse, to valid JSON of the wrong
    // shape, and each stage has its own message. The garbage text passes its length of 11 because
    // it contains zero bytes, which would otherwise end the string early. 1e999 follows JSON
    // grammar but exceeds a double, hence "not a number".
    const HostileCase cases[] = {
        {"missing", false, "", "missing"},
        {"empty", true, "", "not valid JSON"},
        {"truncated", true, R"({"terrains": [{"id": "meadow", "imgfile": "a.png")",
         "not valid JSON"},
        {"garbage", true, std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), "not valid JSON"},
        {"deep nesting", true, kDeep, "not valid JSON"},
        {"deep member", true, R"({"levels": )" + kDeep + "}", "not valid JSON"},
        {"NaN literal", true, R"({"parallax": [{"id": "a", "parallaxnode": [{"velocity": NaN}]}]})",
         "not valid JSON"},
        {"number beyond double", true, R"({"terrains": [{"weather": 1e999}]})", "not a number"},
        {"top-level list", true, R"([{"terrains": []}])", "top level"},
        {"top-level number", true, "42", "top level"},
        {"wrong member types", true,
         R"({"terrains": 5, "levels": {"a": 1}, "parallax": "x", "category": true,
             "levelTemplatesJson": {"jsonfile": "a"}, "finishlineTemplatesJson": 1.5})",
         "should be a list"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case could satisfy the check for this one.
        logs.clear();
        writeAsset("motoxlist.json", R"({"category": [{"key": "r", "cost": {"coins": 0}}]})");
        if (c.writeFile) {
            writeAsset("gamedata.json", c.text);
        } else {
            // Deletes the file a previous case may have left. The result is ignored, since there
            // may be nothing to delete.
            std::remove((scratchDir() + "/gamedata.json").c_str());
        }
        // The log is checked before g() is called, so the files must be read during the reload
        // itself. That also puts the parsing inside the no-throw check.
        ASSERT_NO_THROW(reloadCatalogue());
        EXPECT_TRUE(loggedAboutFile("gamedata.json", c.logPart)) << allLogs();
        expectEmpty();
        // The other file is unaffected.
        EXPECT_EQ(g()->defaultHeroId, "r");
    }
}

TEST_F(HostileDataTest, BrokenRideList) {
    const HostileCase cases[] = {
        {"missing", false, "", "missing"},
        {"truncated", true, R"({"category": [{"key": "motoxo")", "not valid JSON"},
        {"category not a list", true, R"({"category": {"key": "motoxo"}})", "should be a list"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        // The mirror image of the test above: here gamedata.json is sound and must still supply
        // its default category "t".
        writeAsset("gamedata.json", R"({"category": [{"key": "t", "cost": {"stars": 0}}]})");
        if (c.writeFile) {
            writeAsset("motoxlist.json", c.text);
        } else {
            std::remove((scratchDir() + "/motoxlist.json").c_str());
        }
        ASSERT_NO_THROW(reloadCatalogue());
        EXPECT_TRUE(loggedAboutFile("motoxlist.json", c.logPart)) << allLogs();
        EXPECT_EQ(SafeJson::listSize(g()->rides), 0u);
        EXPECT_EQ(g()->defaultHeroId, "");
        // The store holds no hero and the ride list offers no default, so the current hero is
        // empty too.
        EXPECT_EQ(g()->getCurrentHeroId(), "");
        EXPECT_EQ(g()->defaultCategory, "t");
    }
}

// Valid JSON with the wrong things inside: values of other types, nulls,
// numbers beyond any range. Every record gets its defaults.
TEST_F(HostileDataTest, WrongValuesInsideValidFiles) {
    loadData(R"({
      "terrains": [7, null, {"id": ["x"], "imgfile": 3, "weather": 99999999999},
                   {"id": "t", "imgfile": "t.png", "parallaxId": 5, "weather": 1e300}],
      "parallax": [3, {"id": {"a": 1}, "parallaxnode": [
          {"imgfile": 9, "velocity": 1e300, "zorder": 1e300, "tileable": "no"},
          {"velocity": -1e308, "zorder": -3000000000},
          "layer", [1, 2]]},
        {"id": "p", "parallaxnode": null}],
      "levels": [5, {"sections": "none"}, {"sections": [7, {"jsonfile": 4, "terrainId": 6},
                                                       {"terrainId": "t"}]}],
      "category": [null, 1, {"key": "c", "cost": "free"}, {"key": 5, "cost": {"stars": 0.0}}],
      "levelTemplatesJson": null
    })",
             R"({"category": [{"key": "r", "cost": {"coins": "0"}},
                              {"key": "s", "cost": {"coins": 1e300}}]})");

    // Numbers that do not fit are defaults, never infinities or garbage.
    const ParallaxsDef* first = g()->parallaxes[""];
    // The background whose id is an object is filed under the empty id. The check comes first
    // because the lines below dereference the pointer.
    ASSERT_NE(first, nullptr);
    // All four list entries become nodes, including the text and the nested list, which are not
    // objects.
    ASSERT_EQ(first->nodes.size(), 4u);
    // The number 9 is not accepted as a file name, so just the folder prefix remains.
    EXPECT_EQ(first->nodes[0]->imgfile, "images/parallax/");
    EXPECT_FLOAT_EQ(first->nodes[0]->velocity, 0.f);
    EXPECT_EQ(first->nodes[0]->zorder, 0);
    // The text "no" is not read as false; the default, true, stays.
    EXPECT_TRUE(first->nodes[0]->tileable);
    EXPECT_FLOAT_EQ(first->nodes[1]->velocity, 0.f);
    // -3000000000 is below the smallest int, so the default 0 is used instead of a wrapped number.
    EXPECT_EQ(first->nodes[1]->zorder, 0);
    ASSERT_NE(g()->parallaxes["p"], nullptr);
    // A null node list still leaves a background that can be looked up, with nothing in it.
    EXPECT_TRUE(g()->parallaxes["p"]->nodes.empty());

    // The entry 5 is no object but still takes up a place, so the levels after it keep their
    // index.
    ASSERT_EQ(g()->levels.size(), 3u);
    EXPECT_TRUE(g()->levels[0]->sections.empty());
    EXPECT_TRUE(g()->levels[1]->sections.empty());
    ASSERT_EQ(g()->levels[2]->sections.size(), 3u);
    // The third section names just the terrain "t" and takes its image, background and weather
    // from there.
    const TerrainSectionDef& fromTerrain = *g()->levels[2]->sections[2];
    EXPECT_EQ(fromTerrain.imgfile, "t.png");
    // A parallaxId that is no text reads as "", the id of the second background.
    EXPECT_EQ(fromTerrain.parallax, first);
    // The terrain's weather of 1e300 does not fit an int and has already become 0.
    EXPECT_EQ(fromTerrain.weather, 0);
    EXPECT_EQ(g()->levels[2]->sections[1]->jsonfile, "");

    // The key 5 is no text, so its 0-star price makes the empty key the default.
    EXPECT_EQ(g()->defaultCategory, "");
    // Neither ride counts as free: one price is the text "0", the other is too large to be read.
    EXPECT_EQ(g()->defaultHeroId, "");
    EXPECT_TRUE(logged("gamedata.json: \"sections\" should be a list")) << allLogs();
    EXPECT_TRUE(logged("gamedata.json: \"cost\" should be an object")) << allLogs();
}

TEST_F(HostileDataTest, HugeListsAreCut) {
    std::string templates;
    // Both lists are longer than kMaxListSize. The comma goes before each entry except the first,
    // since JSON allows no trailing comma.
    for (int i = 0; i < 20000; ++i) templates += (i ? "," : "") + std::string(R"({"jsonfile":"t.json"})");
    std::string levels;
    for (int i = 0; i < 12000; ++i) levels += i ? ",{}" : "{}";
    loadData(R"({"levelTemplatesJson": [)" + templates + R"(], "levels": [)" + levels + "]}");
    EXPECT_EQ(g()->levelTemplates.size(), SafeJson::kMaxListSize);
    // The cap holds for the level objects built from the JSON as well as for the template list
    // above, which is kept as JSON.
    EXPECT_EQ(g()->levels.size(), SafeJson::kMaxListSize);
    EXPECT_TRUE(loggedAboutFile("gamedata.json", "levelTemplatesJson")) << allLogs();
    EXPECT_TRUE(loggedAboutFile("gamedata.json", "\"levels\"")) << allLogs();
}

namespace {

// Type mistakes an author makes by hand: each is told once, naming the file
// and the member, and the default is used.
TEST_F(HostileDataTest, TypeMistakesAreLoggedWhereTheyAreRead) {
    loadData(R"({
      "terrains": [{"id": "t", "imgfile": "t.png", "weather": "rain", "clouds": 1}],
      "parallax": [{"id": "p", "parallaxnode": [{"imgfile": "a.png", "tileable": 0, "zorder": 1.5,
                                                   "velocity": "fast"}]}],
      "levelTemplatesJson": [{"jsonfile": "s.json", "difficulty": 2.5}]
    })");
    // A 0 for tileable is a number and not false, so the node stays tileable; the zorder 1.5 is
    // not rounded but replaced by 0.
    const ParallaxDefNode& node = *g()->parallaxes["p"]->nodes[0];
    EXPECT_TRUE(node.tileable);
    EXPECT_EQ(node.zorder, 0);
    // Each message gives the file, the member, the type found and the type wanted. The wanted type
    // depends on how the member is read: velocity asks for a finite number, zorder and weather for
    // a whole one.
    const char* expected[] = {
        "gamedata.json: \"tileable\" is a number, not true or false",
        "gamedata.json: \"zorder\" is a fraction, not a whole number",
        "gamedata.json: \"velocity\" is a text, not a finite number",
        "gamedata.json: \"weather\" is a text, not a whole number",
        "gamedata.json: \"clouds\" is a number, not true or false",
        "gamedata.json: \"difficulty\" is a fraction, not a whole number",
    };
    for (const char* line : expected) EXPECT_TRUE(logged(line)) << line << "\n" << allLogs();
}

// Finish-line templates are counted in full: a null before the real one
// still gives every random level its finish.
TEST_F(HostileDataTest, AFinishTemplateAfterANullIsUsed) {
    // The list has two entries with the real template at index 1. A count that left out the null
    // would be 1, and a choice below 1 could not reach it.
    loadData(R"({
      "terrains": [{"id": "t", "imgfile": "t.png"}],
      "category": [{"key": "t", "cost": {"stars": 0}}],
      "levelTemplatesJson": [{"jsonfile": "s.json"}],
      "finishlineTemplatesJson": [null, {"jsonfile": "finish.json"}]
    })");
    // The level depends on the seed, so several are tried; a single seed might hit the real
    // template by luck.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::unique_ptr<LevelDef> level = g()->buildRandomLevel(LevelRecipe{"t", 3, seed});
        ASSERT_NE(level, nullptr);
        // back() on an empty vector is undefined, so the test has to stop here if there are no
        // sections.
        ASSERT_FALSE(level->sections.empty());
        EXPECT_EQ(level->sections.back()->jsonfile, "finish.json") << "seed " << seed;
    }
}

}  // namespace
