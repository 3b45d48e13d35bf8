/*
 * Puts a named track in the catalogue's current-level slot and remembers its name and address. The
 * race counts as active only while the catalogue still points at that level, which is checked on
 * each `isActive` call.
 */
#include "game/replay/TrackRace.h"

#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"

namespace {
struct State {
    bool active = false;
    std::string name;
    // Owned by the catalogue and only compared here, never followed, because it may already be
    // gone.
    const LevelDef* level = nullptr;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

bool TrackRace::begin(const LevelRecipe& recipe, const std::string& levelName) {
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    std::unique_ptr<LevelDef> level = catalogue->buildRandomLevel(recipe);
    // Nothing has been touched yet, so a failed build leaves the current level in place.
    if (!level || level->sections.empty()) return false;
    catalogue->dropCurrentLevel();
    level->heroId = catalogue->getCurrentHeroId();
    catalogue->ownedLevel = std::move(level);
    catalogue->currentLevel = catalogue->ownedLevel.get();
    State& s = state();
    s.active = true;
    s.name = levelName;
    s.level = catalogue->currentLevel;
    return true;
}

bool TrackRace::isActive() {
    State& s = state();
    // Anything that replaced the catalogue's level ended the track race.
    if (s.active && GameSettingsSingleton::getInstance()->currentLevel != s.level) s.active = false;
    return s.active;
}

const std::string& TrackRace::levelName() { return state().name; }

void TrackRace::end() {
    // Asked before the state is cleared; otherwise the track would never be dropped. A level that
    // has since replaced it is left alone.
    const bool wasActive = isActive();
    state() = State();
    if (wasActive) GameSettingsSingleton::getInstance()->dropCurrentLevel();
}
