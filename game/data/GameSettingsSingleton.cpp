#include "game/data/GameSettingsSingleton.h"

#include <climits>

#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/random/Random.h"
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
    if (data.isNull() || data.isObject()) return;
    eng::log("%s: the top level should be an object, using no data from it", file);
    data = Json::Value();
}

}  // namespace

std::unique_ptr<GameSettingsSingleton>& GameSettingsSingleton::slot() {
    static std::unique_ptr<GameSettingsSingleton> instance(new GameSettingsSingleton());
    return instance;
}

GameSettingsSingleton* GameSettingsSingleton::getInstance() { return slot().get(); }

void GameSettingsSingleton::resetForTests() {
    std::unique_ptr<GameSettingsSingleton>& s = slot();
    s.reset();
    s.reset(new GameSettingsSingleton());
}

GameSettingsSingleton::GameSettingsSingleton() {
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

    loadParallaxes(data);
    loadLevels(data);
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
            node->imgfile = kParallaxFolder + SafeJson::getString(layer, "imgfile");
            node->velocity = SafeJson::getFloat(layer, "velocity", 0.f);
            node->zorder = SafeJson::getInt(layer, "zorder", 0);
            node->tileable = SafeJson::getBool(layer, "tileable", true);
            def->nodes.push_back(std::move(node));
        }
        // A later background with the same id wins the map entry.
        parallaxes[def->id] = def.get();
        parallaxRecords.push_back(std::move(def));
    }
}

void GameSettingsSingleton::loadLevels(const Json::Value& data) {
    levels.clear();
    const Json::Value levelList = SafeJson::list(data, "levels", kGameDataFile);
    for (unsigned i = 0; i < SafeJson::listSize(levelList); ++i) {
        const Json::Value& levelData = levelList[i];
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
            if (!terrainId.empty()) {
                setSectionDefTerrain(terrainId, section.get(), level->index);
            } else {
                section->imgfile = SafeJson::getString(sectionData, "imgfile");
                section->parallax = parallaxes[SafeJson::getString(sectionData, "parallaxId")];
            }
            level->sections.push_back(std::move(section));
        }
        levels.push_back(std::move(level));
    }
}

void GameSettingsSingleton::setSectionDefTerrain(const std::string& terrainId,
                                                 TerrainSectionDef* section, int /*levelIndex*/) {
    if (!section) return;
    for (unsigned i = 0; i < SafeJson::listSize(terrains); ++i) {
        const Json::Value& terrain = terrains[i];
        if (SafeJson::getString(terrain, "id") != terrainId) continue;
        section->imgfile = SafeJson::getString(terrain, "imgfile");
        section->parallax = parallaxes[SafeJson::getString(terrain, "parallaxId")];
        section->weather = SafeJson::getInt(terrain, "weather", 0);
        return;
    }
}

void GameSettingsSingleton::validateData() {
    for (unsigned i = 0; i < SafeJson::listSize(categories); ++i) {
        const Json::Value& category = categories[i];
        const std::string key = SafeJson::getString(category, "key");
        const int stars = SafeJson::getInt(SafeJson::object(category, "cost", kGameDataFile), "stars", kNoCost);
        if (stars == 0) {
            defaultCategory = key;
            break;
        }
    }

    const std::string current = getCurrentCategory();
    bool known = false;
    for (unsigned i = 0; i < SafeJson::listSize(categories) && !known; ++i) {
        known = SafeJson::getString(categories[i], "key") == current;
    }
    if (!known) setCurrentCategory(defaultCategory);

    // The stored ride is not checked: the race falls back to the orange bike.
    for (unsigned i = 0; i < SafeJson::listSize(rides); ++i) {
        const Json::Value& ride = rides[i];
        const std::string key = SafeJson::getString(ride, "key");
        const int coins = SafeJson::getInt(SafeJson::object(ride, "cost", kRideListFile), "coins", kNoCost);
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

void GameSettingsSingleton::setCurrentCategory(const std::string& category) {
    store().setStringForKey(StoredKeys::kCurrentCategory, category);
    store().flush();
    dropCurrentLevel();
}

void GameSettingsSingleton::dropCurrentLevel() {
    if (currentLevel && currentLevel->generated && ownedLevel.get() == currentLevel) {
        ownedLevel.reset();
    }
    currentLevel = nullptr;
}

int GameSettingsSingleton::getAvailableCoins() const {
    const int coins = store().getIntegerForKey(StoredKeys::kAvailableCoins, StoredKeys::kCountDefault);
    return coins < 0 ? 0 : coins;
}

void GameSettingsSingleton::setAvailableCoins(int coins) {
    if (coins < 0) return;
    store().setIntegerForKey(StoredKeys::kAvailableCoins, coins);
    store().flush();
}

int GameSettingsSingleton::addCoins(int coins) {
    const int balance = clampToInt(static_cast<long long>(getAvailableCoins()) + coins);
    store().setIntegerForKey(StoredKeys::kAvailableCoins, balance);
    store().flush();
    const int total = store().getIntegerForKey(StoredKeys::kTotalCoins, StoredKeys::kCountDefault);
    store().setIntegerForKey(StoredKeys::kTotalCoins, clampToInt(static_cast<long long>(total) + coins));
    store().flush();
    return balance;
}

void GameSettingsSingleton::spendCoins(int coins) {
    store().setIntegerForKey(StoredKeys::kAvailableCoins,
                             clampToInt(static_cast<long long>(getAvailableCoins()) - coins));
    store().flush();
    eng::NotificationCenter::getInstance()->postNotification(kCoinsSpentNotification, nullptr);
}

int GameSettingsSingleton::getTotalStars() const {
    CommonSettings* common = CommonSettings::getInstance();
    long long sum = 0;
    for (unsigned i = 0; i < SafeJson::listSize(categories); ++i) {
        const std::string key = SafeJson::getString(categories[i], "key");
        if (!key.empty()) sum += common->getStars(key);
    }
    return clampToInt(sum);
}

int GameSettingsSingleton::random(int n) const {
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

void GameSettingsSingleton::onInterstitialLoaded(int resultCode) {
    GameSettingsSingleton* self = getInstance();
    if (resultCode > 0) {
        eng::log("loadInterstitialAd_LOADED resultCode: %i", resultCode);
        if (self) self->interstitialReady.store(true);
    } else {
        if (self) self->interstitialReady.store(false);
        eng::log("loadInterstitialAd_LOADED FAILED");
    }
}

void GameSettingsSingleton::onInterstitialShown(int resultCode) {
    eng::log("loadInterstitialAd resultCode: %i", resultCode);
    GameSettingsSingleton* self = getInstance();
    if (resultCode > 0 && self) self->interstitialReady.store(false);
}

// --- level choice ---

int GameSettingsSingleton::sectionCountForLevel(int levelIndex) {
    if (levelIndex < 0) return 1;
    const int count = levelIndex / 10 + 1;
    return count > kMaxRandomSections ? kMaxRandomSections : count;
}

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
    if (category == defaultCategory && static_cast<size_t>(index) < levels.size()) {
        currentLevel = levels[static_cast<size_t>(index)].get();
        if (category != kMixedCategory) {
            for (auto& section : currentLevel->sections) {
                setSectionDefTerrain(category, section.get(), index);
            }
        }
    } else {
        ownedLevel = getRandomGenLevel(sectionCountForLevel(index), category, false);
        currentLevel = ownedLevel.get();
    }
    currentLevel->index = index;
    currentLevel->heroId = hero;
    return currentLevel;
}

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
    if (terrain) {
        section->imgfile = SafeJson::getString(*terrain, "imgfile");
        auto bg = parallaxes.find(SafeJson::getString(*terrain, "parallaxId"));
        section->parallax = bg == parallaxes.end() ? nullptr : bg->second;
    }
    return section;
}

std::unique_ptr<LevelDef> GameSettingsSingleton::getRandomGenLevel(int sectionCount,
                                                                   const std::string& category,
                                                                   bool allowTerrainSwitch) {
    // Template indices up to the first null entry; each is used at most once.
    std::vector<int> pool;
    for (unsigned i = 0; i < SafeJson::listSize(levelTemplates); ++i) {
        if (levelTemplates[i].isNull()) break;
        pool.push_back(static_cast<int>(i));
    }

    const int terrainCount = static_cast<int>(SafeJson::listSize(terrains));
    int terrainIndex = -1;
    const Json::Value* terrain = nullptr;
    if (terrainCount > 0) {
        terrainIndex = eng::Random::randomInt(0, terrainCount - 1);
        terrain = &terrains[static_cast<unsigned>(terrainIndex)];
    } else {
        eng::log("%s: no terrains, random sections get no ground image or background", kGameDataFile);
    }
    if (category != kMixedCategory) {
        for (int i = 0; i < terrainCount; ++i) {
            const Json::Value& candidate = terrains[static_cast<unsigned>(i)];
            if (SafeJson::getString(candidate, "id") == category) {
                terrainIndex = i;
                terrain = &candidate;
                break;
            }
        }
    }

    auto level = std::make_unique<LevelDef>();
    level->generated = true;

    if (sectionCount < 0) sectionCount = 0;
    if (static_cast<size_t>(sectionCount) > pool.size()) {
        eng::log("%s: %d sections wanted but only %zu section templates, using %zu", kGameDataFile,
                 sectionCount, pool.size(), pool.size());
        sectionCount = static_cast<int>(pool.size());
    }
    const int switchAt =
        (category == kMixedCategory && allowTerrainSwitch && sectionCount > 1) ? sectionCount / 2 : -1;

    for (int i = 0; i < sectionCount; ++i) {
        const int last = static_cast<int>(pool.size()) - 1;
        int k = eng::Random::randomInt(0, last);
        int chosen = pool[static_cast<size_t>(k)];
        if (i == 0) {
            // One re-draw only: two levels in a row start alike less often, not never.
            if (chosen == lastFirstTemplate) {
                k = eng::Random::randomInt(0, last);
                chosen = pool[static_cast<size_t>(k)];
            }
            lastFirstTemplate = chosen;
        }
        if (i == switchAt && terrainCount > 0) {
            int t = eng::Random::randomInt(0, terrainCount - 1);
            for (int tries = 0; t == terrainIndex && tries < 100; ++tries) {
                t = eng::Random::randomInt(0, terrainCount - 1);
            }
            terrain = &terrains[static_cast<unsigned>(t)];
        }
        const std::string jsonfile =
            SafeJson::getString(levelTemplates[static_cast<unsigned>(chosen)], "jsonfile");
        if (jsonfile.empty()) {
            eng::log("%s: section template %d names no \"jsonfile\"", kGameDataFile, chosen);
        }
        const int weather = terrain ? SafeJson::getInt(*terrain, "weather", 0) : 0;
        level->sections.push_back(makeSection(jsonfile, terrain, weather));
        pool.erase(pool.begin() + k);
    }

    // The finish section never has weather: rain or snow stops at the line.
    unsigned finishCount = 0;
    while (finishCount < SafeJson::listSize(finishlineTemplates) &&
           !finishlineTemplates[finishCount].isNull()) {
        ++finishCount;
    }
    if (finishCount == 0) {
        eng::log("%s: no finish-line templates, the random level has no finish", kGameDataFile);
    } else {
        const int j = random(static_cast<int>(finishCount));
        const std::string jsonfile =
            SafeJson::getString(finishlineTemplates[static_cast<unsigned>(j)], "jsonfile");
        if (jsonfile.empty()) {
            eng::log("%s: finish-line template %d names no \"jsonfile\"", kGameDataFile, j);
        }
        level->sections.push_back(makeSection(jsonfile, terrain, 0));
    }
    if (level->sections.empty()) {
        eng::log("%s: no section templates at all, the random level is empty", kGameDataFile);
    }
    return level;
}
