/*
 * Loads the ride and game data once at construction, builds the backgrounds and premade levels
 * from it, and then decides which level the player races. The stored terrain and its level index
 * make the choice: a terrain's premade levels come first, and past their end a level is generated
 * from a seed. The chosen level stays cached in currentLevel, which points either into levels or
 * at ownedLevel, and a change of terrain drops it. Coins and the chosen ride and terrain live in
 * the settings store, while advert results arrive on the host's thread through a static atomic
 * flag.
 */
#include "game/data/GameSettingsSingleton.h"

#include <chrono>
#include <climits>
#include <random>

#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/random/Random.h"
#include "engine/random/RandomGenerator.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/SafeJson.h"
#include "game/data/StoredKeys.h"
#include "game/host/GoogleBilling.h"

namespace {

eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

// Cost members missing from a category or ride read as this, so they never
// look free.
constexpr int kNoCost = -9999;

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A top-level data file must be an object; anything else is treated as empty.
void requireObject(Json::Value& data, const char* file) {
    // Null already counts as empty, so it passes without a log line.
    if (data.isNull() || data.isObject()) return;
    eng::log("%s: the top level should be an object, using no data from it", file);
    data = Json::Value();
}

// Differs from launch to launch.
uint32_t freshSeed() {
    // The product wraps in unsigned 64-bit arithmetic and the cast keeps its low 32 bits. As the
    // factor is odd, two tick counts that differ in their low 32 bits give different results.
    uint32_t seed = static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count() * 2654435761ULL);
    try {
        std::random_device device;
        seed ^= device();
    } catch (...) {
        // No random device here: the clock alone still differs per launch.
    }
    return seed;
}

}  // namespace

std::unique_ptr<GameSettingsSingleton>& GameSettingsSingleton::slot() {
    static std::unique_ptr<GameSettingsSingleton> instance(new GameSettingsSingleton());
    return instance;
}

GameSettingsSingleton* GameSettingsSingleton::getInstance() { return slot().get(); }

std::atomic<bool> GameSettingsSingleton::interstitialReady{false};

void GameSettingsSingleton::resetForTests() {
    std::unique_ptr<GameSettingsSingleton>& s = slot();
    s.reset();
    s.reset(new GameSettingsSingleton());
}

GameSettingsSingleton::GameSettingsSingleton() {
    // The flag is static and outlives an instance, so a rebuilt instance has to clear it itself.
    interstitialReady.store(false);
    launchSeed = freshSeed();
    // Must run before validateData(), which searches the categories and rides filled in here.
    loadGameData();
    validateData();
    currentLevel = nullptr;
}

GameSettingsSingleton::~GameSettingsSingleton() = default;

bool GameSettingsSingleton::parseJsonFile(const std::string& filename, Json::Value& out) {
    return SafeJson::parseFile(filename, out);
}

void GameSettingsSingleton::loadGameData() {
    Json::Value rideList;
    parseJsonFile(kRideListFile, rideList);
    requireObject(rideList, kRideListFile);
    rides = SafeJson::list(rideList, "category", kRideListFile);

    Json::Value data;
    parseJsonFile(kGameDataFile, data);
    requireObject(data, kGameDataFile);
    levelTemplates = SafeJson::list(data, "levelTemplatesJson", kGameDataFile);
    finishlineTemplates = SafeJson::list(data, "finishlineTemplatesJson", kGameDataFile);
    terrains = SafeJson::list(data, "terrains", kGameDataFile);
    categories = SafeJson::list(data, "category", kGameDataFile);
    // Sections read these again and again; their type mistakes are told once.
    for (unsigned i = 0; i < SafeJson::listSize(terrains); ++i) {
        SafeJson::expect(terrains[i], "weather", SafeJson::Kind::Int, kGameDataFile);
        SafeJson::expect(terrains[i], "clouds", SafeJson::Kind::Bool, kGameDataFile);
        SafeJson::expect(terrains[i], "imgfile", SafeJson::Kind::String, kGameDataFile);
    }
    for (unsigned i = 0; i < SafeJson::listSize(levelTemplates); ++i) {
        SafeJson::expect(levelTemplates[i], "difficulty", SafeJson::Kind::Int, kGameDataFile);
        SafeJson::expect(levelTemplates[i], "jsonfile", SafeJson::Kind::String, kGameDataFile);
    }

    // Backgrounds come before levels, because loadLevels() turns each background id into a pointer
    // through the map filled here. The terrains must be set by now too, since
    // setSectionDefTerrain() searches them.
    loadParallaxes(data);
    loadLevels(data);
    loadStarThresholds(data);
}

void GameSettingsSingleton::loadParallaxes(const Json::Value& data) {
    const Json::Value backgrounds = SafeJson::list(data, "parallax", kGameDataFile);
    // These lists end at their first null entry.
    for (unsigned i = 0; i < SafeJson::listSize(backgrounds); ++i) {
        const Json::Value& bg = backgrounds[i];
        if (bg.isNull()) break;
        auto def = std::make_unique<ParallaxsDef>();
        def->id = SafeJson::getString(bg, "id");
        const Json::Value layers = SafeJson::list(bg, "parallaxnode", kGameDataFile);
        for (unsigned j = 0; j < SafeJson::listSize(layers); ++j) {
            const Json::Value& layer = layers[j];
            if (layer.isNull()) break;
            auto node = std::make_unique<ParallaxDefNode>();
            SafeJson::expect(layer, "imgfile", SafeJson::Kind::String, kGameDataFile);
            SafeJson::expect(layer, "velocity", SafeJson::Kind::Float, kGameDataFile);
            SafeJson::expect(layer, "zorder", SafeJson::Kind::Int, kGameDataFile);
            SafeJson::expect(layer, "tileable", SafeJson::Kind::Bool, kGameDataFile);
            node->imgfile = kParallaxFolder + SafeJson::getString(layer, "imgfile");
            node->velocity = SafeJson::getFloat(layer, "velocity", 0.f);
            node->zorder = SafeJson::getInt(layer, "zorder", 0);
            node->tileable = SafeJson::getBool(layer, "tileable", true);
            def->nodes.push_back(std::move(node));
        }
        // A later background with the same id wins the map entry.
        parallaxes[def->id] = def.get();
        // parallaxRecords owns the background, and the map holds a plain pointer to it. Moving the
        // unique_ptr leaves the object at its address, so the map entry stays valid. A background
        // whose id was taken over by a later one still lives here, but can't be found through the
        // map.
        parallaxRecords.push_back(std::move(def));
    }
}

void GameSettingsSingleton::loadStarThresholds(const Json::Value& data) {
    // Set first, so that both early returns below leave a usable pair.
    twoStarPercent = 50;
    threeStarPercent = 90;
    const Json::Value& stars = SafeJson::object(data, "stars", kGameDataFile);
    if (stars.isNull()) return;
    const int two = SafeJson::getInt(stars, "twoPercent", 50);
    const int three = SafeJson::getInt(stars, "threePercent", 90);
    // The two values are accepted or refused together. If the file gives only twoPercent as 95,
    // threePercent reads as 90, the order is broken and the pair stays 50 and 90.
    if (two < 1 || two > three || three > 100) {
        eng::log("%s: star thresholds %d%% and %d%% are not 1 <= two <= three <= 100, using 50%% and 90%%",
                 kGameDataFile, two, three);
        return;
    }
    twoStarPercent = two;
    threeStarPercent = three;
}

void GameSettingsSingleton::loadLevels(const Json::Value& data) {
    levels.clear();
    levelCategories.clear();
    const Json::Value levelList = SafeJson::list(data, "levels", kGameDataFile);
    for (unsigned i = 0; i < SafeJson::listSize(levelList); ++i) {
        const Json::Value& levelData = levelList[i];
        // Stopping here instead of skipping keeps levels, levelCategories and the positions in the
        // file in step.
        if (levelData.isNull()) break;
        auto level = std::make_unique<LevelDef>();
        level->index = static_cast<int>(i);
        level->generated = false;
        const Json::Value sectionList = SafeJson::list(levelData, "sections", kGameDataFile);
        for (unsigned k = 0; k < SafeJson::listSize(sectionList); ++k) {
            const Json::Value& sectionData = sectionList[k];
            if (sectionData.isNull()) break;
            auto section = std::make_unique<TerrainSectionDef>();
            section->jsonfile = SafeJson::getString(sectionData, "jsonfile");
            const std::string terrainId = SafeJson::getString(sectionData, "terrainId");
            // A terrain id supplies image, background, weather and clouds together, and the
            // section's own imgfile and parallaxId are then not read.
            if (!terrainId.empty()) {
                setSectionDefTerrain(terrainId, section.get(), level->index);
            } else {
                section->imgfile = SafeJson::getString(sectionData, "imgfile");
                // For an unknown id the map's operator[] adds a null entry, so the section ends up
                // with a null background pointer.
                section->parallax = parallaxes[SafeJson::getString(sectionData, "parallaxId")];
            }
            level->sections.push_back(std::move(section));
        }
        levels.push_back(std::move(level));
        // Left empty when the level names no category; premadeLevelsOf() then counts the level as
        // one of the default category's.
        levelCategories.push_back(SafeJson::getString(levelData, "category"));
    }
}

void GameSettingsSingleton::setSectionDefTerrain(const std::string& terrainId,
                                                 TerrainSectionDef* section, int /*levelIndex*/) {
    // Dresses a section in a terrain and leaves its jsonfile alone. The first terrain with the id
    // is used; if none has it, the section keeps what it had.
    if (!section) return;
    for (unsigned i = 0; i < SafeJson::listSize(terrains); ++i) {
        const Json::Value& terrain = terrains[i];
        if (SafeJson::getString(terrain, "id") != terrainId) continue;
        section->imgfile = SafeJson::getString(terrain, "imgfile");
        section->parallax = parallaxes[SafeJson::getString(terrain, "parallaxId")];
        section->weather = SafeJson::getInt(terrain, "weather", 0);
        section->clouds = SafeJson::getBool(terrain, "clouds", true);
        return;
    }
}

void GameSettingsSingleton::validateData() {
    for (unsigned i = 0; i < SafeJson::listSize(categories); ++i) {
        const Json::Value& category = categories[i];
        const std::string key = SafeJson::getString(category, "key");
        // A category without a price reads as -9999 and not 0, so it can't be mistaken for a free
        // one. The first category that costs 0 stars becomes the default.
        const int stars = SafeJson::getInt(SafeJson::object(category, "cost", kGameDataFile), "stars", kNoCost);
        if (stars == 0) {
            defaultCategory = key;
            break;
        }
    }

    // Read after the search above, because an empty store answers with defaultCategory.
    const std::string current = getCurrentCategory();
    bool known = false;
    for (unsigned i = 0; i < SafeJson::listSize(categories) && !known; ++i) {
        known = SafeJson::getString(categories[i], "key") == current;
    }
    // Covers a stored terrain that the data file no longer lists. The default is written to the
    // store, so later reads agree with it.
    if (!known) setCurrentCategory(defaultCategory);

    // The stored ride is not checked: the race falls back to the orange bike.
    for (unsigned i = 0; i < SafeJson::listSize(rides); ++i) {
        const Json::Value& ride = rides[i];
        const std::string key = SafeJson::getString(ride, "key");
        const int coins = SafeJson::getInt(SafeJson::object(ride, "cost", kRideListFile), "coins", kNoCost);
        // Same rule as for the categories: the first ride priced at exactly 0 coins is the
        // default, and a missing price does not count as free.
        if (coins == 0) {
            defaultHeroId = key;
            break;
        }
    }
}

std::string GameSettingsSingleton::getCurrentHeroId() const {
    return store().getStringForKey(StoredKeys::kCurrentHeroId, defaultHeroId);
}

void GameSettingsSingleton::setCurrentHeroId(const std::string& heroId) {
    store().setStringForKey(StoredKeys::kCurrentHeroId, heroId);
    store().flush();
}

std::string GameSettingsSingleton::getCurrentCategory() const {
    return store().getStringForKey(StoredKeys::kCurrentCategory, defaultCategory);
}

// Drops the cached level even when the category is the same as before. A generated level is freed
// by that, so a LevelDef pointer taken earlier must not be used after this call.
void GameSettingsSingleton::setCurrentCategory(const std::string& category) {
    store().setStringForKey(StoredKeys::kCurrentCategory, category);
    store().flush();
    dropCurrentLevel();
}

void GameSettingsSingleton::dropCurrentLevel() {
    // Only a generated level is freed here. A premade one belongs to levels and will be handed out
    // again, so for it just the pointer is cleared.
    if (currentLevel && currentLevel->generated && ownedLevel.get() == currentLevel) {
        ownedLevel.reset();
    }
    currentLevel = nullptr;
}

int GameSettingsSingleton::getAvailableCoins() const {
    const int coins = store().getIntegerForKey(StoredKeys::kAvailableCoins, StoredKeys::kCountDefault);
    // A negative balance in the store reads as 0, so the next credit starts from 0 and does not
    // first pay off a debt.
    return coins < 0 ? 0 : coins;
}

void GameSettingsSingleton::setAvailableCoins(int coins) {
    // A negative amount is ignored and the old balance stays. The running total of credited coins
    // is not touched by this method.
    if (coins < 0) return;
    store().setIntegerForKey(StoredKeys::kAvailableCoins, coins);
    store().flush();
}

int GameSettingsSingleton::addCoins(int coins) {
    const int balance = creditCoins(coins);
    store().flush();
    return balance;
}

// Writes both counters without flushing, so that a caller can group further writes under one
// flush; addCoins() flushes straight away. The sums are made in long long and clamped: 2147483647
// plus 10 stays 2147483647 instead of overflowing.
int GameSettingsSingleton::creditCoins(int coins) {
    const int balance = clampToInt(static_cast<long long>(getAvailableCoins()) + coins);
    store().setIntegerForKey(StoredKeys::kAvailableCoins, balance);
    const int total = store().getIntegerForKey(StoredKeys::kTotalCoins, StoredKeys::kCountDefault);
    store().setIntegerForKey(StoredKeys::kTotalCoins, clampToInt(static_cast<long long>(total) + coins));
    return balance;
}

// The price is not compared with the balance here: 30 coins less 50 stores -20, which
// getAvailableCoins() then reports as 0. The running total keeps counting coins already spent.
void GameSettingsSingleton::spendCoins(int coins) {
    store().setIntegerForKey(StoredKeys::kAvailableCoins,
                             clampToInt(static_cast<long long>(getAvailableCoins()) - coins));
    store().flush();
    // Posted after the new balance is stored, so an observer that asks for the coins sees the
    // amount left.
    eng::NotificationCenter::getInstance()->postNotification(kCoinsSpentNotification, nullptr);
}

int GameSettingsSingleton::getTotalStars() const {
    CommonSettings* common = CommonSettings::getInstance();
    long long sum = 0;
    for (unsigned i = 0; i < SafeJson::listSize(categories); ++i) {
        const std::string key = SafeJson::getString(categories[i], "key");
        // A category without a key has no stored stars to look up and is left out.
        if (!key.empty()) sum += common->getStars(key);
    }
    return clampToInt(sum);
}

int GameSettingsSingleton::random(int n) const {
    // Also keeps the remainder below from dividing by zero. For n = 6 the largest result is 5.
    if (n <= 0) return 0;
    return static_cast<int>(eng::Random::lrand48() % n);
}

void GameSettingsSingleton::loadInterstitialAd() {
    eng::log("loadInterstitialAd");
    GoogleBilling::Google::loadInterstitialAd(&GameSettingsSingleton::onInterstitialLoaded);
}

void GameSettingsSingleton::showInterstitialAd() {
    eng::log("BEGIN showInterstitialAd");
    GoogleBilling::Google::showInterstitialAd(&GameSettingsSingleton::onInterstitialShown);
    eng::log("END showInterstitialAd");
}

// The host's thread: only the static flag and the log, never the instance,
// which exit may already have destroyed.
void GameSettingsSingleton::onInterstitialLoaded(int resultCode) {
    if (resultCode > 0) {
        eng::log("loadInterstitialAd_LOADED resultCode: %i", resultCode);
        interstitialReady.store(true);
    } else {
        interstitialReady.store(false);
        eng::log("loadInterstitialAd_LOADED FAILED");
    }
}

void GameSettingsSingleton::onInterstitialShown(int resultCode) {
    eng::log("loadInterstitialAd resultCode: %i", resultCode);
    // A successful show uses up the loaded advert. A result of 0 or less leaves the flag as it
    // was.
    if (resultCode > 0) interstitialReady.store(false);
}

// --- level choice ---

int GameSettingsSingleton::sectionCountForLevel(int levelIndex) {
    if (levelIndex < 0) return 2;
    // Levels 0 to 7 get 2 sections, levels 8 to 15 get 3, and so on up to kMaxRandomSections. The
    // finish section is added on top of this count.
    const int count = 2 + levelIndex / 8;
    return count > kMaxRandomSections ? kMaxRandomSections : count;
}

int GameSettingsSingleton::difficultyCapForLevel(int levelIndex) {
    // A negative index means that no particular level is asked for, so the full range of
    // difficulties is open. Otherwise the cap rises by one every four levels: 1 for levels 0 to 3,
    // 2 for levels 4 to 7, until kMaxDifficulty.
    if (levelIndex < 0) return kMaxDifficulty;
    const int cap = 1 + levelIndex / 4;
    return cap > kMaxDifficulty ? kMaxDifficulty : cap;
}

// The position in the result is the level index within the terrain, not the position in the file.
// If the file lists levels for a, b and a, the third one is level 1 of terrain a. The pointers
// still belong to levels.
std::vector<LevelDef*> GameSettingsSingleton::premadeLevelsOf(const std::string& category) const {
    std::vector<LevelDef*> out;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string& own = i < levelCategories.size() ? levelCategories[i] : std::string();
        if (own == category || (own.empty() && category == defaultCategory)) out.push_back(levels[i].get());
    }
    return out;
}

void GameSettingsSingleton::setLaunchSeed(uint32_t seed) {
    // An unchanged seed keeps the cached level, so pointers to it stay valid.
    if (seed == launchSeed) return;
    launchSeed = seed;
    // The cached random level came from the old seed.
    if (currentLevel && currentLevel->generated) dropCurrentLevel();
}

// Depends on nothing but its arguments, so the same launch seed, terrain and index lead to the
// same level again, while a new launch seed changes the levels.
uint32_t GameSettingsSingleton::levelSeed(uint32_t launch, const std::string& terrainKey, int levelIndex) {
    uint64_t h = 0xCBF29CE484222325ULL;  // FNV-1a of the key
    // The unsigned char matters: a signed one would turn bytes above 127 into negative numbers and
    // alter the hash from platform to platform.
    for (unsigned char c : terrainKey) h = (h ^ c) * 0x100000001B3ULL;
    // The launch seed fills the upper 32 bits and the index the lower 32, so the two can't cancel
    // each other out. Going through uint32_t keeps a negative index from spreading its sign bits
    // over the launch seed.
    uint64_t x = h ^ (uint64_t(launch) << 32) ^ uint64_t(uint32_t(levelIndex));
    // splitmix64 finaliser: nearby inputs give unrelated seeds.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    // Folds the upper half into the lower, so that all 64 bits have a say in the 32 that are kept.
    return static_cast<uint32_t>(x ^ (x >> 32));
}

LevelRecipe GameSettingsSingleton::recipeFor(const std::string& terrainKey, int levelIndex) const {
    LevelRecipe recipe;
    recipe.terrainKey = terrainKey;
    recipe.levelIndex = levelIndex;
    recipe.seed = levelSeed(launchSeed, terrainKey, levelIndex);
    return recipe;
}

// Without next, a cached level comes back with just its ride refreshed. With next, the raised
// index is stored before the level is chosen. The caller does not own the result, and a generated
// level lives only until the cache is dropped or the next one is chosen.
LevelDef* GameSettingsSingleton::getCurrentLevel(bool next) {
    const std::string hero = getCurrentHeroId();
    if (currentLevel && !next) {
        currentLevel->heroId = hero;
        return currentLevel;
    }

    const std::string category = getCurrentCategory();
    CommonSettings* common = CommonSettings::getInstance();
    int index = common->getCurrentLevelIndex(category);
    if (next) {
        // At INT_MAX the index stays put, because raising it would overflow.
        if (index < INT_MAX) ++index;
        common->setCurrentLevelIndex(category, index);
    }
    if (index < 0) {
        // Only a damaged store holds this; race the first level instead.
        eng::log("level index %d of terrain \"%s\" is negative, using 0", index, category.c_str());
        index = 0;
    }

    // The level handed out before may be a generated one: it goes now.
    dropCurrentLevel();
    const std::vector<LevelDef*> premade = premadeLevelsOf(category);
    // With 3 premade levels, indices 0 to 2 take them and index 3 is the first generated one. That
    // one is built with index 3 and not 0, so length and difficulty carry on from where the
    // premade levels stop.
    if (static_cast<size_t>(index) < premade.size()) {
        currentLevel = premade[static_cast<size_t>(index)];
        if (category != kMixedCategory) {
            // The player's terrain replaces the look the file gave these sections, in the shared
            // premade level itself. In the mixed category each section keeps its own look.
            for (auto& section : currentLevel->sections) {
                setSectionDefTerrain(category, section.get(), index);
            }
        }
    } else {
        LevelRecipe recipe = recipeFor(category, index);
        // The hook may change the recipe, so it has to run before the level is built from it.
        if (recipeHook) recipeHook(recipe);
        ownedLevel = buildRandomLevel(recipe);
        currentLevel = ownedLevel.get();
    }
    // A premade level carries its position in the file until here, and a hook may have put another
    // index in the recipe. From now on the level has its index within the terrain.
    currentLevel->index = index;
    currentLevel->heroId = hero;
    return currentLevel;
}

// Raises the stored index but keeps the cached level, so getCurrentLevel(false) goes on returning
// the old one until it is dropped. Don't follow this with getCurrentLevel(true): from index 4,
// this call stores 5 and that one would store 6.
void GameSettingsSingleton::setCurrentNextLevelIndex() {
    const std::string category = getCurrentCategory();
    CommonSettings* common = CommonSettings::getInstance();
    const int index = common->getCurrentLevelIndex(category);
    common->setCurrentLevelIndex(category, index < INT_MAX ? index + 1 : index);
}

std::unique_ptr<TerrainSectionDef> GameSettingsSingleton::makeSection(const std::string& jsonfile,
                                                                      const Json::Value* terrain,
                                                                      int weather) const {
    auto section = std::make_unique<TerrainSectionDef>();
    section->jsonfile = jsonfile;
    section->weather = weather;
    // Without a terrain the section keeps its default image, clouds and background.
    if (terrain) {
        section->imgfile = SafeJson::getString(*terrain, "imgfile");
        section->clouds = SafeJson::getBool(*terrain, "clouds", true);
        // Uses find() because operator[] could add an entry, which a const method must not do. An
        // unknown id gives a null background.
        auto bg = parallaxes.find(SafeJson::getString(*terrain, "parallaxId"));
        section->parallax = bg == parallaxes.end() ? nullptr : bg->second;
    }
    return section;
}

namespace {

// One entry of "levelTemplatesJson" as the builder sees it.
struct TemplateChoice {
    // Position in the data file, kept for log messages, since positions in the pool shift as
    // templates are used up.
    int index;
    std::string jsonfile;
    int difficulty;            // 1 .. kMaxDifficulty
    // Points into levelTemplates, so that list must not change while a pool is in use.
    const Json::Value* terrains;  // ids it suits; null: every terrain
};

// A template without a list of terrains fits everywhere, and with no terrain chosen every template
// fits. Entries in the list that are not strings are passed over.
bool suits(const TemplateChoice& t, const Json::Value* terrain) {
    if (!t.terrains || !terrain) return true;
    const std::string id = SafeJson::getString(*terrain, "id");
    for (unsigned i = 0; i < t.terrains->size(); ++i) {
        const Json::Value& v = (*t.terrains)[i];
        if (v.isString() && v.asString() == id) return true;
    }
    return false;
}

// How likely a template is at a level: templates at the level's cap come
// most often, a step below less, far below not at all.
int weightOf(const TemplateChoice& t, int levelIndex) {
    if (levelIndex < 0) return 1;
    // With the cap at 3, difficulty 3 weighs 4, difficulty 2 weighs 3 and difficulty 1 weighs 2,
    // while difficulty 4 is above the cap and weighs 0. A negative index has returned 1 already,
    // which makes all templates equally likely.
    const int gap = GameSettingsSingleton::difficultyCapForLevel(levelIndex) - t.difficulty;
    if (gap < 0) return 0;
    const int w = 4 - gap;
    return w > 0 ? w : 0;
}

}  // namespace

std::unique_ptr<LevelDef> GameSettingsSingleton::buildRandomLevel(const LevelRecipe& recipe) const {
    // A generator of its own, seeded from the recipe, so random draws made elsewhere can't change
    // the level. With the same data files, the same recipe builds the same level.
    eng::RandomGenerator rng(recipe.seed);
    // assembleLevel() takes a negative index to mean that difficulty does not matter, so a recipe
    // with one is built as level 0 instead.
    const int index = recipe.levelIndex < 0 ? 0 : recipe.levelIndex;
    auto level = assembleLevel(rng, sectionCountForLevel(index), recipe.terrainKey, index,
                               recipe.terrainKey == kMixedCategory);
    level->index = index;
    // Stored as it was given, so the level can be built again from its own recipe.
    level->recipe = recipe;
    return level;
}

// Builds a level outside the normal progression: the caller owns it, and neither currentLevel nor
// the stored index changes. The -1 passed on switches off the weighting by difficulty. Its seed
// comes from the shared random source and no recipe is stored with the level.
std::unique_ptr<LevelDef> GameSettingsSingleton::getRandomGenLevel(int sectionCount,
                                                                   const std::string& category,
                                                                   bool allowTerrainSwitch) {
    eng::RandomGenerator rng(static_cast<uint64_t>(eng::Random::lrand48()));
    return assembleLevel(rng, sectionCount, category, -1,
                         category == kMixedCategory && allowTerrainSwitch);
}

std::unique_ptr<LevelDef> GameSettingsSingleton::assembleLevel(eng::RandomGenerator& rng, int sectionCount,
                                                               const std::string& category, int levelIndex,
                                                               bool mixTerrains) const {
    // Template entries up to the first null one; each is used at most once.
    std::vector<TemplateChoice> pool;
    for (unsigned i = 0; i < SafeJson::listSize(levelTemplates); ++i) {
        const Json::Value& entry = levelTemplates[i];
        if (entry.isNull()) break;
        TemplateChoice t;
        t.index = static_cast<int>(i);
        t.jsonfile = SafeJson::getString(entry, "jsonfile");
        t.difficulty = SafeJson::getInt(entry, "difficulty", 1);
        // Out-of-range difficulties are pulled to the nearest end, so that weightOf() can compare
        // them with the cap.
        if (t.difficulty < 1) t.difficulty = 1;
        if (t.difficulty > kMaxDifficulty) t.difficulty = kMaxDifficulty;
        // The object check comes first, because looking up a member by name in a JSON value of
        // another type is an error. Anything but an array leaves null, and the template then suits
        // every terrain.
        t.terrains = entry.isObject() && entry["terrains"].isArray() ? &entry["terrains"] : nullptr;
        pool.push_back(t);
    }

    const int terrainCount = static_cast<int>(SafeJson::listSize(terrains));
    const Json::Value* terrain = nullptr;
    if (terrainCount == 0) {
        eng::log("%s: no terrains, random sections get no ground image or background", kGameDataFile);
    } else {
        for (int i = 0; i < terrainCount && !mixTerrains; ++i) {
            const Json::Value& candidate = terrains[static_cast<unsigned>(i)];
            if (category != kMixedCategory && SafeJson::getString(candidate, "id") == category) {
                terrain = &candidate;
            }
        }
        // "mixed", or a key that names no terrain: a random one.
        if (!terrain) terrain = &terrains[static_cast<unsigned>(rng.randomInt(0, terrainCount - 1))];
    }
    // Mixing: the terrains in a shuffled order, one per section in turn, so
    // every terrain shows before any repeats.
    std::vector<int> order;
    // When mixing, the single terrain drawn above is replaced section by section, yet its draw is
    // part of the sequence. Adding, removing or moving a draw changes which level a seed produces.
    if (mixTerrains && terrainCount > 0) {
        for (int i = 0; i < terrainCount; ++i) order.push_back(i);
        // Fisher-Yates shuffle: going down from the end, each place swaps with one at or below it.
        // With 3 terrains, place 2 draws from 0 to 2 and place 1 from 0 to 1.
        for (int i = terrainCount - 1; i > 0; --i) std::swap(order[size_t(i)], order[size_t(rng.randomInt(0, i))]);
    }

    auto level = std::make_unique<LevelDef>();
    level->generated = true;

    if (sectionCount < 0) sectionCount = 0;
    // Templates are not reused within a level, so 5 sections wanted from 3 templates become 3.
    // This also means that the pool can't run empty inside the loop below.
    if (static_cast<size_t>(sectionCount) > pool.size()) {
        eng::log("%s: %d sections wanted but only %zu section templates, using %zu", kGameDataFile,
                 sectionCount, pool.size(), pool.size());
        sectionCount = static_cast<int>(pool.size());
    }

    std::vector<int> weights;
    weights.reserve(pool.size());
    for (int i = 0; i < sectionCount; ++i) {
        // Starts over when the shuffled terrains run out: with 3 of them, sections 0 to 4 take
        // places 0, 1, 2, 0 and 1.
        if (!order.empty()) terrain = &terrains[static_cast<unsigned>(order[size_t(i) % order.size()])];
        // Best: the terrain's own templates at this difficulty; else any of
        // its own; else anything left.
        int total = 0;
        // Each pass rebuilds the weights, and the first with a total above 0 decides. The last
        // pass gives 1 to every template left, so the total is at least 1 and the draw below has a
        // valid range. The second and third passes ignore difficulty, so a template above the cap
        // can turn up there.
        for (int pass = 0; pass < 3 && total == 0; ++pass) {
            weights.clear();
            for (const TemplateChoice& t : pool) {
                int w = 0;
                if (pass == 0) w = suits(t, terrain) ? weightOf(t, levelIndex) : 0;
                else if (pass == 1) w = suits(t, terrain) ? 1 : 0;
                else w = 1;
                weights.push_back(w);
                total += w;
            }
        }
        // Walks along the weights until the draw falls inside one. For weights 4, 0 and 2 the draw
        // is 0 to 5: a 4 loses 4 at the first, passes the 0 and lands on the third. A template of
        // weight 0 can't be picked.
        int pick = rng.randomInt(0, total - 1);
        size_t k = 0;
        while (pick >= weights[k]) pick -= weights[k++];
        // Copied, not referenced, because the erase below moves later entries into this place.
        const TemplateChoice chosen = pool[k];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        if (chosen.jsonfile.empty()) {
            eng::log("%s: section template %d names no \"jsonfile\"", kGameDataFile, chosen.index);
        }
        const int weather = terrain ? SafeJson::getInt(*terrain, "weather", 0) : 0;
        level->sections.push_back(makeSection(chosen.jsonfile, terrain, weather));
    }

    // The finish section never has weather: rain or snow stops at the line.
    // Every entry counts, not only those before a null: a stray null must not
    // leave random levels without a finish.
    std::vector<unsigned> finishes;
    for (unsigned i = 0; i < SafeJson::listSize(finishlineTemplates); ++i) {
        if (!finishlineTemplates[i].isNull()) finishes.push_back(i);
    }
    if (finishes.empty()) {
        eng::log("%s: no finish-line templates, the random level has no finish", kGameDataFile);
    } else {
        const int pick = rng.randomInt(0, static_cast<int>(finishes.size()) - 1);
        const unsigned j = finishes[static_cast<std::size_t>(pick)];
        const std::string jsonfile = SafeJson::getString(finishlineTemplates[j], "jsonfile");
        if (jsonfile.empty()) {
            eng::log("%s: finish-line template %u names no \"jsonfile\"", kGameDataFile, j);
        }
        // The finish takes the terrain of the last section, also when terrains are mixed, so the
        // ground does not change at the line.
        level->sections.push_back(makeSection(jsonfile, terrain, 0));
    }
    // Reached only when there is neither a section nor a finish. The caller still gets a level
    // object and not null, so code that walks the sections must cope with none.
    if (level->sections.empty()) {
        eng::log("%s: no section templates at all, the random level is empty", kGameDataFile);
    }
    return level;
}
