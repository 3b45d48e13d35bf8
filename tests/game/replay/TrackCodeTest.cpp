/*
 * Checks the short codes that players can type to share a track, and the track chosen for each
 * day. A LevelRecipe (terrain, level index, seed) is encoded to eight characters and decoded
 * again, each time against a list of known terrains. Decoding forgives look-alike letters and
 * separators but must refuse typing mistakes with a clear message. The daily track is worked out
 * from a date number, and its recipe has to fit in a code as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/replay/DailyTrack.h"
#include "game/replay/TrackCode.h"

namespace {
const std::vector<std::string> kTerrains = {"meadow", "forest", "glacier", "mixed"};

LevelRecipe recipe(const std::string& terrain, int index, uint32_t seed) {
    LevelRecipe r;
    r.terrainKey = terrain;
    r.levelIndex = index;
    r.seed = seed;
    return r;
}
}  // namespace

TEST(TrackCode, CodeToLevelToCodeRoundTrips) {
    // The cases include both ends of the ranges: index 0 with seed 0, and index 127 with the
    // largest seed, kSeedMask.
    const LevelRecipe cases[] = {
        recipe("meadow", 0, 0), recipe("forest", 3, 12345), recipe("glacier", 127, TrackCode::kSeedMask),
        recipe("mixed", 42, 0x2ABCDEF), recipe("meadow", 9, 1),
    };
    std::set<std::string> codes;
    for (const LevelRecipe& r : cases) {
        SCOPED_TRACE(r.terrainKey + " " + std::to_string(r.levelIndex));
        std::string code, error;
        ASSERT_TRUE(TrackCode::encode(r, kTerrains, code, error)) << error;
        EXPECT_EQ(code.size(), 8u);
        EXPECT_EQ(code.find_first_of("ILOU"), std::string::npos) << code;
        LevelRecipe back;
        ASSERT_TRUE(TrackCode::decode(code, kTerrains, back, error)) << error;
        EXPECT_EQ(back, r);
        codes.insert(code);
    }
    // A set drops duplicates, so equal sizes mean that no two recipes shared a code.
    EXPECT_EQ(codes.size(), std::size(cases));
}

TEST(TrackCode, LookAlikesAreMappedAndSeparatorsSkipped) {
    std::string code, error;
    ASSERT_TRUE(TrackCode::encode(recipe("forest", 10, 0x0101010), kTerrains, code, error)) << error;
    // The same code as a player might type it: lower case, O for 0, I or l for 1, a dash.
    std::string typed;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '0') c = 'O';
        else if (c == '1') c = (i % 2) ? 'I' : 'l';
        else c = char(std::tolower(static_cast<unsigned char>(c)));
        typed += c;
        // A separator of several characters goes in after the fourth one, which makes the typed
        // text longer than 8.
        if (i == 3) typed += " - ";
    }
    LevelRecipe back;
    ASSERT_TRUE(TrackCode::decode(typed, kTerrains, back, error)) << typed << ": " << error;
    EXPECT_EQ(back, recipe("forest", 10, 0x0101010));
}

TEST(TrackCode, BadCodesGetAClearMessage) {
    std::string good, error;
    ASSERT_TRUE(TrackCode::encode(recipe("glacier", 5, 777), kTerrains, good, error));
    std::string typo = good;
    // Picks a different character in either case, and one that codes may contain, so only the
    // built-in check can notice the change.
    typo[3] = typo[3] == 'Z' ? 'Y' : 'Z';
    struct Case {
        std::string typed;
        const char* says;
    } cases[] = {
        {"", "Type a track code"},
        {good.substr(0, 7), "8 characters"},
        {good + "7", "8 characters"},
        {good.substr(0, 7) + "U", "'U' is not in a track code"},
        {good.substr(0, 7) + "#", "'#' is not in a track code"},
        {typo, "typing mistakes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        LevelRecipe back;
        EXPECT_FALSE(TrackCode::decode(c.typed, kTerrains, back, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Codes naming a terrain the game lacks, and recipes no code can hold.
    ASSERT_TRUE(TrackCode::encode(recipe("mixed", 5, 777), kTerrains, good, error));
    LevelRecipe back;
    // The code itself is sound, but the shorter list does not have "mixed", so the same code can
    // be valid with one list and refused with another.
    EXPECT_FALSE(TrackCode::decode(good, {"meadow"}, back, error));
    EXPECT_NE(error.find("terrain"), std::string::npos) << error;
    EXPECT_FALSE(TrackCode::encode(recipe("moon", 1, 1), kTerrains, good, error));
    // One past the largest index, 127, that the round trip accepts; the next line does the same
    // for the seed.
    EXPECT_FALSE(TrackCode::encode(recipe("forest", 128, 1), kTerrains, good, error));
    EXPECT_FALSE(TrackCode::encode(recipe("forest", 1, TrackCode::kSeedMask + 1), kTerrains, good, error));
}

TEST(DailyTrack, TheDateAloneNamesTheTrack) {
    // 2026-12-25 and the day after, read in UTC whatever the local zone.
    const std::time_t christmas = 1798156800 + 12 * 3600;
    EXPECT_EQ(DailyTrack::dateOf(christmas), 20261225);
    EXPECT_EQ(DailyTrack::dateOf(christmas + 11 * 3600 + 59 * 60), 20261225);
    EXPECT_EQ(DailyTrack::dateOf(christmas + 12 * 3600), 20261226);
    const LevelRecipe today = DailyTrack::recipeFor(20261225, kTerrains);
    // Asking twice must give the same recipe, as the track may depend on nothing but the date and
    // the terrain list.
    EXPECT_EQ(DailyTrack::recipeFor(20261225, kTerrains), today);
    std::set<uint32_t> seeds;
    // Dates are plain numbers of the form year, month, day, so counting up by one works only
    // within a month.
    for (int day = 20261201; day <= 20261231; ++day) {
        const LevelRecipe r = DailyTrack::recipeFor(day, kTerrains);
        seeds.insert(r.seed);
        std::string code, error;
        EXPECT_TRUE(TrackCode::encode(r, kTerrains, code, error)) << day << ": " << error;
    }
    // All 31 days of December need seeds of their own.
    EXPECT_EQ(seeds.size(), 31u);
    EXPECT_EQ(DailyTrack::levelName(20261225), "daily-20261225");
}
