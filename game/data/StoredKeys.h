#pragma once
#include <array>
#include <string>

// Every key the game keeps in the settings store, with its type and the value
// a reader sees when the key is absent. Composed keys are a literal prefix
// followed directly by a terrain or ride key (and a level index), with no
// separator: "stars" + "a1" + 2 and "stars" + "a" + 12 are the same key.
class StoredKeys {
public:
    enum class Type { Bool, Int, String };

    struct Entry {
        const char* name;      // the key, or the prefix of a composed key
        Type type;
        bool composed;         // name is a prefix; see the helpers below
        bool boolDefault;      // for Type::Bool
        int intDefault;        // for Type::Int
        const char* meaning;
    };

    // Plain keys.
    static constexpr const char* kMusic = "music";
    static constexpr const char* kFx = "fx";
    static constexpr const char* kVibrate = "vibrate";
    static constexpr const char* kRated = "rated";
    static constexpr const char* kHowToShowCount = "howtoshowcount";
    static constexpr const char* kAvailableCoins = "availablecoins";
    static constexpr const char* kTotalCoins = "totalcoins";
    // Their absent value is the catalogue's default ride / terrain key.
    static constexpr const char* kCurrentHeroId = "CurrentHeroId";
    static constexpr const char* kCurrentCategory = "CurrentCategory";
    static constexpr const char* kAssist = "assist";
    static constexpr const char* kGhost = "ghost";

    // Prefixes of composed keys.
    static constexpr const char* kCurrentLevelIndexPrefix = "currentLevelIndex";
    static constexpr const char* kStarsPrefix = "stars";
    // Misspelt in the shipped stores; changing it would lose players' data.
    static constexpr const char* kDistancePrefix = "distace";
    static constexpr const char* kBestDistancePrefix = "bestdistance";
    static constexpr const char* kLockPrefix = "islock-";
    static constexpr const char* kTerrainLockInfix = "categoryselection";

    static constexpr bool kMusicDefault = true;
    static constexpr bool kFxDefault = true;
    static constexpr bool kVibrateDefault = true;
    static constexpr bool kRatedDefault = false;
    static constexpr bool kLockedDefault = true;
    static constexpr bool kAssistDefault = false;
    static constexpr bool kGhostDefault = true;
    static constexpr int kCountDefault = 0;  // coins, counters, level index, stars

    static constexpr std::array<Entry, 17> kTable{{
        {kMusic, Type::Bool, false, kMusicDefault, 0, "background music switch"},
        {kFx, Type::Bool, false, kFxDefault, 0, "sound-effects switch"},
        {kVibrate, Type::Bool, false, kVibrateDefault, 0, "vibration switch"},
        {kRated, Type::Bool, false, kRatedDefault, 0, "player was sent to the rating page"},
        {kHowToShowCount, Type::Int, false, false, kCountDefault,
         "races started from the how-to-play screen"},
        {kAvailableCoins, Type::Int, false, false, kCountDefault, "coins the player can spend"},
        {kTotalCoins, Type::Int, false, false, kCountDefault, "coins earned over all time"},
        {kCurrentHeroId, Type::String, false, false, 0, "ride chosen last"},
        {kCurrentCategory, Type::String, false, false, 0, "terrain chosen last"},
        {kAssist, Type::Bool, false, kAssistDefault, 0, "assist mode: the bike levels itself, lower top speed"},
        {kGhost, Type::Bool, false, kGhostDefault, 0, "the level's best run rides along as a ghost"},
        {kCurrentLevelIndexPrefix, Type::Int, true, false, kCountDefault,
         "+ terrain: next level to play = levels finished there"},
        {kStarsPrefix, Type::Int, true, false, kCountDefault,
         "+ terrain + level: stars (1..3) of the last win"},
        {kDistancePrefix, Type::Int, true, false, kCountDefault,
         "+ terrain + level: distance reached in the last win, tenths of the metres shown (never read)"},
        {kBestDistancePrefix, Type::Int, true, false, kCountDefault,
         "+ terrain + level: farthest distance reached, won or lost, tenths of the metres shown"},
        {kLockPrefix, Type::Bool, true, kLockedDefault, 0, "+ ride key: ride locked"},
        {"islock-categoryselection", Type::Bool, true, kLockedDefault, 0,
         "+ terrain key: terrain locked"},
    }};

    // Looks a plain key or a prefix up in the table; nullptr when unknown.
    static const Entry* find(const std::string& name);

    static std::string currentLevelIndex(const std::string& terrain);
    static std::string stars(const std::string& terrain, int levelIndex);
    static std::string distance(const std::string& terrain, int levelIndex);
    static std::string bestDistance(const std::string& terrain, int levelIndex);
    // "islock-" + name: callers pass a ride key, or terrainLockName(terrain).
    static std::string lock(const std::string& name);
    // The name a terrain's lock goes by: "categoryselection" + terrain key.
    static std::string terrainLockName(const std::string& terrain);
    static std::string rideLock(const std::string& ride) { return lock(ride); }
    static std::string terrainLock(const std::string& terrain) {
        return lock(terrainLockName(terrain));
    }
};
