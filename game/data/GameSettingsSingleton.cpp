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
