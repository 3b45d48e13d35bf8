#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/LevelRecipe.h"
#include "game/data/TerrainSectionDef.h"

// One playable level: its sections in driving order. Destroying it destroys
// the sections but not their backgrounds, which belong to the catalogue.
class LevelDef {
public:
    int index = 0;           // level index within its terrain
    std::string heroId;      // ride to race with; refreshed whenever the level is handed out
    std::vector<std::unique_ptr<TerrainSectionDef>> sections;
    bool generated = false;  // assembled at random (owned by the current-level slot)
    std::optional<LevelRecipe> recipe;  // what a generated level was built from; empty for premade ones

    // Plain pointers to the sections, the form the world layer is built from.
    std::vector<TerrainSectionDef*> sectionPointers() const;
};
