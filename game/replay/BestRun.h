#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/replay/PoseTrack.h"

// One recorded race: which level (and which build of the game's physics and
// content raced it), how it went, the controls of every frame and the poses
// a ghost is drawn from. Kept as a small binary file, checked whole on
// reading (size, layout, checksum): a file that fails is never used.
class BestRun {
public:
    static constexpr uint16_t kFormat = 1;
    // A real run stays far below this (about 120 KB a minute, mostly poses).
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;
    // Longer races are not kept: 20 minutes.
    static constexpr uint32_t kMaxFrames = 20u * 60u * 60u;

    // The level: a premade one by terrain and index, a generated one also by
    // the seed its generator drew from.
    std::string terrain;
    int levelIndex = 0;
    bool generated = false;
    uint32_t seed = 0;
    std::string heroId;
    uint32_t contentVersion = 0;
    bool assist = false;

    // The result.
    bool finished = false;
    bool crashed = false;
    int distance = 0;  // tenths of a metre
    float time = 0.f;  // s
    int coins = 0;
    int pickups = 0;
    int bonuses = 0;
    uint32_t frames = 0;

    std::vector<uint8_t> input;  // RunInput's stream, `frames` frames
    PoseTrack poses;

    // A finish beats no finish, and among finishes fewer frames; among
    // unfinished runs the longer distance wins.
    bool beats(const BestRun& other) const;
    // The same level: terrain, index and, for generated levels, the seed.
    bool sameLevelAs(const BestRun& other) const;

    std::vector<uint8_t> encode() const;
    // False with the reason (naming what is wrong) for anything that is not
    // a whole, undamaged run of a known format.
    static bool decode(const std::vector<uint8_t>& bytes, BestRun& out, std::string& error);
    static uint32_t crc32(const uint8_t* data, std::size_t size);
};
