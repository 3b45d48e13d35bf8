#pragma once
#include <json/json.h>

#include <atomic>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/LevelDef.h"
#include "game/data/LevelRecipe.h"
#include "game/data/ParallaxsDef.h"
#include "game/data/TerrainSectionDef.h"

// The game data read once at start-up ("gamedata.json" and "motoxlist.json",
// found through FileUtils): premade levels, section and finish templates,
// terrains, backgrounds, the choosable terrains (categories) and rides. Also
// the current terrain and ride, the coin balance and the advert requests.
//
// Bad or missing data is logged and leaves lists empty; nothing throws.
// JSON values kept here are arrays or null, never another type, and are cut
// to SafeJson::kMaxListSize entries; read their elements through SafeJson.
namespace eng {
class RandomGenerator;
}

class GameSettingsSingleton {
public:
    static constexpr const char* kGameDataFile = "gamedata.json";
    static constexpr const char* kRideListFile = "motoxlist.json";
    static constexpr const char* kCoinsSpentNotification = "coins been used to buy something";
    static constexpr const char* kParallaxFolder = "images/parallax/";
    static constexpr const char* kMixedCategory = "mixed";

    static GameSettingsSingleton* getInstance();
    // Tests only: destroys the instance and builds a new one, re-reading the
    // data files through FileUtils' current search paths.
    static void resetForTests();

    ~GameSettingsSingleton();
    GameSettingsSingleton(const GameSettingsSingleton&) = delete;
    GameSettingsSingleton& operator=(const GameSettingsSingleton&) = delete;

    void loadGameData();
    void validateData();
    // Reads and parses one data file; false (and `out` null) when it is
    // missing or malformed, which is logged.
    bool parseJsonFile(const std::string& filename, Json::Value& out);
    // Gives the section the texture, background and weather of the terrain
    // with that id; an unknown id leaves the section as it is.
    void setSectionDefTerrain(const std::string& terrainId, TerrainSectionDef* section,
                              int levelIndex);

    std::string getCurrentHeroId() const;
    void setCurrentHeroId(const std::string& heroId);
    std::string getCurrentCategory() const;
    // Also drops the cached level, so the next request builds one for the new terrain.
    void setCurrentCategory(const std::string& category);

    // Never negative.
    int getAvailableCoins() const;
    // Negative values are ignored.
    void setAvailableCoins(int coins);
    // Adds to the balance and to the all-time total in one write; returns the
    // new balance.
    int addCoins(int coins);
    // The same without writing, for a caller that stores more and then
    // flushes it all at once (a race's end).
    int creditCoins(int coins);
    // The caller has checked the balance; tells the toolbar to refresh.
    void spendCoins(int coins);
    int getTotalStars() const;

    // 0 .. n-1 from the 48-bit generator; 0 when n <= 0.
    int random(int n) const;

    void loadInterstitialAd();
    void showInterstitialAd();
    // The host's answers; they may run on the host's thread.
    static void onInterstitialLoaded(int resultCode);
    static void onInterstitialShown(int resultCode);
    bool isInterstitialReady() const { return interstitialReady.load(); }

    // Forgets the cached level, deleting it when it was generated.
    void dropCurrentLevel();

    // --- level choice ---

    // The level to race in the current terrain; never null. With `next`
    // false the cached level comes back (hero id refreshed); with `next`
    // true, or when nothing is cached, the terrain's level index moves on
    // (only if `next`) and the level for that index is picked or built.
    // The catalogue keeps ownership.
    LevelDef* getCurrentLevel(bool next);
    // The random level a recipe describes: the same recipe gives the same
    // level every time, whatever else was drawn, and draws nothing from the
    // shared stream. Its length and difficulty grow with the level index;
    // its templates come from the terrain's own pool ("mixed": sections of
    // every terrain). Missing templates or terrains shrink it rather than
    // fail; each shortfall is logged. `index` and `recipe` are filled in.
    std::unique_ptr<LevelDef> buildRandomLevel(const LevelRecipe& recipe) const;
    // The recipe of the random level at this index of a terrain in this launch.
    LevelRecipe recipeFor(const std::string& terrainKey, int levelIndex) const;
    // Seed of a level: mixed from the launch seed, the terrain key and the index.
    static uint32_t levelSeed(uint32_t launchSeed, const std::string& terrainKey, int levelIndex);
    // Random levels of this launch derive from it. Starts fresh from the
    // clock and the random device; a host's fixed seed replaces it.
    void setLaunchSeed(uint32_t seed);
    uint32_t getLaunchSeed() const { return launchSeed; }

    // A random level of exactly `sectionCount` ordinary sections (benchmarks,
    // tests), seeded by one draw of the shared stream, from every template
    // the terrain may use whatever its difficulty; "mixed" mixes terrains
    // only when `allowTerrainSwitch`.
    std::unique_ptr<LevelDef> getRandomGenLevel(int sectionCount, const std::string& category,
                                                bool allowTerrainSwitch);
    // Moves the current terrain's level index on by one; the cached level stays.
    void setCurrentNextLevelIndex();
    // Ordinary sections of a random level at this level index: grows with
    // the index up to kMaxRandomSections.
    static int sectionCountForLevel(int levelIndex);
    static constexpr int kMaxRandomSections = 5;
    // Hardest template difficulty a level at this index may draw (1 .. kMaxDifficulty).
    static int difficultyCapForLevel(int levelIndex);
    static constexpr int kMaxDifficulty = 5;
    // The premade levels of a terrain, in order: those naming it as their
    // "category", and for the default terrain those naming none.
    std::vector<LevelDef*> premadeLevelsOf(const std::string& category) const;

    // May change a random level's recipe before getCurrentLevel builds it
    // (a kept best run brings its own track back). Empty: none.
    std::function<void(LevelRecipe&)> recipeHook;

    LevelDef* currentLevel = nullptr;       // level handed out last; null until chosen
    std::unique_ptr<LevelDef> ownedLevel;   // holds currentLevel when it was generated
    std::vector<std::unique_ptr<LevelDef>> levels;        // premade, file order
    std::vector<std::string> levelCategories;             // terrain of each premade level
    std::map<std::string, ParallaxsDef*> parallaxes;      // by id; null for unknown ids looked up
    Json::Value levelTemplates;       // "levelTemplatesJson": ordinary section scene files
    Json::Value finishlineTemplates;  // "finishlineTemplatesJson": closing sections
    Json::Value terrains;             // "terrains"
    Json::Value categories;           // "category" of gamedata.json: choosable terrains
    Json::Value rides;                // "category" of motoxlist.json
    // Share (percent) of a level's coin bonuses a won race needs for two and
    // three stars: "stars" {"twoPercent", "threePercent"} of gamedata.json.
    int twoStarPercent = 50;
    int threeStarPercent = 90;
    std::string defaultCategory;      // first category costing 0 stars
    std::string defaultHeroId;        // first ride costing 0 coins

private:
    GameSettingsSingleton();
    static std::unique_ptr<GameSettingsSingleton>& slot();

    void loadParallaxes(const Json::Value& data);
    // A generated section for the template and terrain (null: no terrain).
    std::unique_ptr<TerrainSectionDef> makeSection(const std::string& jsonfile,
                                                   const Json::Value* terrain, int weather) const;
    void loadLevels(const Json::Value& data);
    void loadStarThresholds(const Json::Value& data);
    // The shared body of both random builders. `levelIndex` < 0: every
    // template the terrain may use, equally likely.
    std::unique_ptr<LevelDef> assembleLevel(eng::RandomGenerator& rng, int sectionCount,
                                            const std::string& category, int levelIndex,
                                            bool mixTerrains) const;
    uint32_t launchSeed = 0;

    // Written from the host's thread, read on the main thread. Not a member:
    // the host may call back while the process exits, after the instance is
    // gone; a static atomic is never destroyed.
    static std::atomic<bool> interstitialReady;
    // Every background ever read, replaced ones included: sections may point at any.
    std::vector<std::unique_ptr<ParallaxsDef>> parallaxRecords;
};
