#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "game/data/LevelRecipe.h"

// Today's track: a generated level made from the date (UTC) alone, so every
// player rides the same one that day. Its terrain, length and seed all
// follow from the date; its seed fits a track code.
class DailyTrack {
public:
    // YYYYMMDD of a moment, in UTC.
    static int dateOf(std::time_t when);
    static int today() { return dateOf(std::time(nullptr)); }
    // `terrains`: the terrain keys a daily track may use ("mixed" included).
    static LevelRecipe recipeFor(int yyyymmdd, const std::vector<std::string>& terrains);
    // "daily-YYYYMMDD": its best run is kept under this name.
    static std::string levelName(int yyyymmdd) { return "daily-" + std::to_string(yyyymmdd); }
};
