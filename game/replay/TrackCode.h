#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/LevelRecipe.h"

// A short code that names a generated level: its terrain, level index (the
// length and difficulty follow from it) and seed, so a player can pass a
// track on. Eight characters of Crockford's alphabet (digits and capitals
// without I, L, O, U); on input, case does not matter, O reads as 0, I and L
// as 1, and spaces and dashes are skipped. Four of its forty bits check the
// rest, so most typing mistakes are caught rather than naming another track.
class TrackCode {
public:
    static constexpr int kLength = 8;
    static constexpr int kMaxLevelIndex = 127;
    static constexpr uint32_t kSeedBits = 26;
    static constexpr uint32_t kSeedMask = (1u << kSeedBits) - 1u;
    static constexpr int kMaxTerrains = 8;

    // `terrains`: the choosable terrain keys in catalogue order. False with
    // the reason for a recipe a code cannot hold.
    static bool encode(const LevelRecipe& recipe, const std::vector<std::string>& terrains, std::string& code,
                       std::string& error);
    // False with a message for the player.
    static bool decode(const std::string& typed, const std::vector<std::string>& terrains, LevelRecipe& recipe,
                       std::string& error);
    // The typed text in the code's own characters (look-alikes mapped, case
    // folded, separators dropped); characters that belong to no code stay.
    static std::string normalise(const std::string& typed);
};
