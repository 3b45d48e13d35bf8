/*
 * Looks up stored keys in the table and joins prefixes with terrain or ride keys, so that readers
 * and writers of a setting spell its key alike.
 */
#include "game/data/StoredKeys.h"

// Whole names are compared: "stars" is found, but a finished key such as "starsa12" gives nullptr.
const StoredKeys::Entry* StoredKeys::find(const std::string& name) {
    for (const Entry& e : kTable) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

std::string StoredKeys::currentLevelIndex(const std::string& terrain) {
    return kCurrentLevelIndexPrefix + terrain;
}

std::string StoredKeys::stars(const std::string& terrain, int levelIndex) {
    return kStarsPrefix + terrain + std::to_string(levelIndex);
}

std::string StoredKeys::distance(const std::string& terrain, int levelIndex) {
    return kDistancePrefix + terrain + std::to_string(levelIndex);
}

std::string StoredKeys::bestDistance(const std::string& terrain, int levelIndex) {
    return kBestDistancePrefix + terrain + std::to_string(levelIndex);
}

std::string StoredKeys::lock(const std::string& name) { return kLockPrefix + name; }

std::string StoredKeys::terrainLockName(const std::string& terrain) {
    return kTerrainLockInfix + terrain;
}
