#pragma once
#include <cstdint>
#include <string>

class LevelDef;

// A fingerprint of everything a race's outcome depends on besides the
// player's controls: the physics step and the bike's constants, the ride's
// scene and the scene file of every section of the level. A run made under
// another fingerprint will not ride the same way, so it is never raced as a
// ghost.
class RunVersion {
public:
    static uint32_t of(const LevelDef& level);
    // FNV-1a, continuing from `hash`.
    static uint32_t mix(uint32_t hash, const void* data, std::size_t size);
    static uint32_t mix(uint32_t hash, const std::string& text) { return mix(hash, text.data(), text.size()); }
    static constexpr uint32_t kStart = 2166136261u;
};
