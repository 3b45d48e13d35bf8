#pragma once
#include <string>

#include "game/data/LevelRecipe.h"

// A race of a named track (today's track, or one from a code) rather than the
// terrain's next level: it has its own best run and ghost, and it moves no
// progress (no level index, no stars kept; coins are earned as ever).
class TrackRace {
public:
    // Builds the track and makes it the level the next race screen races.
    // False (nothing changed) when the catalogue cannot build it.
    static bool begin(const LevelRecipe& recipe, const std::string& levelName);
    static bool isActive();
    // The name its best run is kept under ("daily-..." or "track-...").
    static const std::string& levelName();
    // Back to the terrain's own levels: the track is dropped.
    static void end();
};
