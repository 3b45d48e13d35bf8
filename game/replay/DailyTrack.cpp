/*
 * Turns a UTC date into a number and mixes it into 64 bits, from which the terrain, level index
 * and seed are drawn, so equal dates and equal terrain lists give equal recipes.
 */
#include "game/replay/DailyTrack.h"

#include "game/replay/TrackCode.h"

int DailyTrack::dateOf(std::time_t when) {
    std::tm utc {};
    if (!gmtime_r(&when, &utc)) return 19700101;
    return (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
}

LevelRecipe DailyTrack::recipeFor(int yyyymmdd, const std::vector<std::string>& terrains) {
    uint64_t x = uint64_t(uint32_t(yyyymmdd)) ^ 0xDA11700000000000ULL;
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    LevelRecipe recipe;
    // Only the first kMaxTerrains keys can be drawn, and reordering them changes which terrain a
    // date gets.
    const std::size_t count = terrains.size() < std::size_t(TrackCode::kMaxTerrains) ? terrains.size()
                                                                                      : std::size_t(TrackCode::kMaxTerrains);
    recipe.terrainKey = count ? terrains[std::size_t(x % count)] : std::string();
    // A middling level: from a couple of sections to a long ride.
    recipe.levelIndex = 6 + static_cast<int>((x >> 8) % 14);
    recipe.seed = static_cast<uint32_t>(x >> 32) & TrackCode::kSeedMask;
    return recipe;
}
