#pragma once
#include <cstdint>
#include <string>

// Everything a random level is built from: the same recipe gives the same
// level every time (GameSettingsSingleton::buildRandomLevel).
struct LevelRecipe {
    std::string terrainKey;  // category key: a terrain id, or "mixed"
    int levelIndex = 0;      // sets the length and the difficulty
    uint32_t seed = 0;       // the level's own random stream

    bool operator==(const LevelRecipe& o) const {
        return terrainKey == o.terrainKey && levelIndex == o.levelIndex && seed == o.seed;
    }
    bool operator!=(const LevelRecipe& o) const { return !(*this == o); }
};
