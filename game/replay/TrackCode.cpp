/*
 * Packs a recipe into a 36-bit payload, adds four check bits and writes the 40 bits as eight
 * five-bit characters; decoding runs the same steps backwards. Both directions need the same
 * terrain list in the same order, because only a position in it is stored. On failure they return
 * false with `error` set and leave the caller's code or recipe untouched.
 */
#include "game/replay/TrackCode.h"

#include <cctype>

namespace {

constexpr const char* kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Knows only the alphabet's own capitals and digits, so text must go through `normalise` first.
int digitOf(char c) {
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == c) return i;
    return -1;
}

// Multiplying and folding high bits down lets every part of the payload sway the four bits kept.
// Changing a constant here would make codes already handed out fail.
uint32_t checkOf(uint64_t payload) {
    uint64_t x = payload * 0x9E3779B97F4A7C15ULL;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 32;
    return static_cast<uint32_t>(x & 0x0F);
}

}  // namespace

std::string TrackCode::normalise(const std::string& typed) {
    std::string out;
    for (char raw : typed) {
        if (raw == ' ' || raw == '-' || raw == '\t' || raw == '\n' || raw == '\r') continue;
        // The cast matters: `toupper` is undefined for a negative `char`, which a non-ASCII byte
        // can be.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        out += c;
    }
    return out;
}

bool TrackCode::encode(const LevelRecipe& recipe, const std::vector<std::string>& terrains, std::string& code,
                       std::string& error) {
    int terrain = -1;
    // The terrain has three bits, so keys past the eighth are not searched and get the error
    // below.
    for (std::size_t i = 0; i < terrains.size() && i < std::size_t(kMaxTerrains); ++i)
        if (terrains[i] == recipe.terrainKey) terrain = int(i);
    if (terrain < 0) {
        error = "terrain '" + recipe.terrainKey + "' has no code";
        return false;
    }
    if (recipe.levelIndex < 0 || recipe.levelIndex > kMaxLevelIndex) {
        error = "level " + std::to_string(recipe.levelIndex + 1) + " is past the levels a code can name";
        return false;
    }
    if ((recipe.seed & ~kSeedMask) != 0) {
        error = "this track's seed does not fit a code";
        return false;
    }
    // Seed in bits 0 to 25, level index in 26 to 32, terrain in 33 to 35. Terrain 2 with level
    // index 5 gives top bits 010 0000101, so once the check bits are appended the code starts with
    // "85".
    const uint64_t payload = (uint64_t(terrain) << 33) | (uint64_t(recipe.levelIndex) << kSeedBits) | recipe.seed;
    uint64_t value = (payload << 4) | checkOf(payload);
    code.assign(kLength, '0');
    // Filled from the last character back, lowest five bits first; high zero bits stay as leading
    // '0's.
    for (int i = kLength - 1; i >= 0; --i) {
        code[std::size_t(i)] = kAlphabet[value & 31];
        value >>= 5;
    }
    return true;
}

bool TrackCode::decode(const std::string& typed, const std::vector<std::string>& terrains, LevelRecipe& recipe,
                       std::string& error) {
    const std::string code = normalise(typed);
    if (code.empty()) {
        error = "Type a track code";
        return false;
    }
    // Checked before the length, so a stray character is named rather than merely counted.
    for (char c : code) {
        if (digitOf(c) < 0) {
            error = std::string("'") + c + "' is not in a track code (use digits and letters other than U)";
            return false;
        }
    }
    if (code.size() != std::size_t(kLength)) {
        error = "A track code has " + std::to_string(kLength) + " characters, this one " +
                std::to_string(code.size());
        return false;
    }
    uint64_t value = 0;
    // The length check above keeps this to 40 bits, well inside `value`.
    for (char c : code) value = (value << 5) | uint64_t(digitOf(c));
    const uint64_t payload = value >> 4;
    if (checkOf(payload) != (value & 0x0F)) {
        error = "This is not a track code: check it for typing mistakes";
        return false;
    }
    const auto terrain = static_cast<std::size_t>(payload >> 33);
    if (terrain >= terrains.size() || terrain >= std::size_t(kMaxTerrains)) {
        error = "This code names a terrain this game does not have";
        return false;
    }
    recipe.terrainKey = terrains[terrain];
    recipe.levelIndex = static_cast<int>((payload >> kSeedBits) & 127);
    recipe.seed = static_cast<uint32_t>(payload & kSeedMask);
    return true;
}
