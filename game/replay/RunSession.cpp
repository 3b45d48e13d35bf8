/*
 * Runs the recording, playback and ghost of one race. begin notes what identifies the level, puts
 * the recorder on the bike's controls and, unless a run is played back, loads the kept run and may
 * build a ghost from it. frame moves the ghost to the recorder's frame count and updates the gap
 * label. end takes the recorder off and offers the race to the store. A playback has to be handed
 * over with setNextPlayback before begin, and such a race is not kept.
 */
#include "game/replay/RunSession.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/scene/GlyphLabel.h"
#include "game/data/LevelDef.h"
#include "game/race/InGameLayer.h"
#include "game/replay/BestRun.h"
#include "game/replay/BestRunStore.h"
#include "game/replay/GhostRider.h"
#include "game/replay/RunVersion.h"
#include "game/replay/TrackCode.h"
#include "game/replay/TrackRace.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/SafeJson.h"
#include "game/riders/BikeBase.h"
#include "game/riders/Bicycle.h"
#include "game/world/WorldUnits.h"
#include "game/world/terrain/Terrain.h"

namespace {
// One slot shared by all sessions: a run waits here until the next begin takes it.
std::shared_ptr<const BestRun>& nextPlayback() {
    static std::shared_ptr<const BestRun> run;
    return run;
}
constexpr const char* kFont = "Helvetica";
// Above the ground's own drawing, below the bike.
constexpr int kGhostZ = 1000;
}  // namespace

RunSession::RunSession() = default;
// The bike would otherwise keep a pointer into this destroyed object. A tap set by someone else is
// left in place.
RunSession::~RunSession() {
    if (_bike && _bike->getControlsTap() == &_recorder) _bike->setControlsTap(nullptr);
}

// The name decides which kept run a race is measured against, and an empty one means the race is
// neither compared nor kept. Recipe terrain "mixed" with index 8 on the bicycle gives
// "mixed-8-bicycle".
std::string RunSession::levelName(const LevelDef& level, const std::string& terrain) {
    // The bicycle races its own best runs: a motorbike's ghost would not fit it.
    const std::string ride = level.heroId == Bicycle::kRideId ? "-bicycle" : "";
    // The address is compared, so another level asked about during a track race still gets its own
    // name.
    if (TrackRace::isActive() && GameSettingsSingleton::getInstance()->currentLevel == &level)
        return TrackRace::levelName() + ride;
    // One file a level slot: a random level keeps its seed in it (and
    // adjustRecipe brings that track back).
    if (level.recipe) return level.recipe->terrainKey + "-" + std::to_string(level.recipe->levelIndex) + ride;
    // A level drawn without a recipe can never be built again.
    if (level.generated || terrain.empty()) return std::string();
    return terrain + "-" + std::to_string(level.index) + ride;
}

// Derived from the level alone, so the same level gives the same seed each time. A level without a
// recipe counts as seed 0.
uint64_t RunSession::raceSeed(const LevelDef& level, const std::string& terrain) {
    uint32_t h = RunVersion::mix(RunVersion::kStart, level.recipe ? level.recipe->terrainKey : terrain);
    const int32_t index = level.index;
    h = RunVersion::mix(h, &index, sizeof index);
    const uint32_t seed = level.recipe ? level.recipe->seed : 0u;
    h = RunVersion::mix(h, &seed, sizeof seed);
    return h;
}

// Both the drawn and the kept seed are masked, so either one fits a track code.
void RunSession::adjustRecipe(LevelRecipe& recipe) {
    recipe.seed &= TrackCode::kSeedMask;
    uint32_t kept = 0;
    if (BestRunStore::getInstance()->keptSeed(recipe.terrainKey + "-" + std::to_string(recipe.levelIndex), kept))
        recipe.seed = kept & TrackCode::kSeedMask;
}

// One entry for each category in list order, so a key's position here equals its category's
// position.
std::vector<std::string> RunSession::terrainKeys() {
    std::vector<std::string> keys;
    const Json::Value& categories = GameSettingsSingleton::getInstance()->categories;
    for (unsigned i = 0; i < SafeJson::listSize(categories); ++i)
        keys.push_back(SafeJson::getString(categories[i], "key"));
    return keys;
}

std::string RunSession::trackCode(const LevelDef& level) {
    if (!level.recipe) return std::string();
    std::string code, error;
    return TrackCode::encode(*level.recipe, terrainKeys(), code, error) ? code : std::string();
}

void RunSession::setNextPlayback(std::shared_ptr<const BestRun> run) { nextPlayback() = std::move(run); }

void RunSession::begin(const LevelDef& level, const std::string& terrain, InGameLayer& world, eng::Node& hud,
                       eng::Node* below, bool assist, bool ghostOn) {
    // Null when the hero is not a BikeBase; begin then stops after noting the level and taking the
    // playback.
    _bike = dynamic_cast<BikeBase*>(world.getHero());
    _terrain = terrain;
    _levelIndex = level.index;
    _generated = level.generated && level.recipe;
    _seed = level.recipe ? level.recipe->seed : 0u;
    _heroId = level.heroId;
    _trackCode = trackCode(level);
    _levelName = levelName(level, terrain);
    _contentVersion = RunVersion::of(level);
    // Taken before the check for a bike, so a playback that cannot be used does not wait for a
    // later race.
    _playback = std::move(nextPlayback());
    nextPlayback().reset();
    // Recorded controls have to run under the assist setting they were made with, whatever the
    // caller asks for.
    _assist = _playback ? _playback->assist : assist;
    if (!_bike) return;
    _bike->setAssist(_assist);
    // The recorder is made ready before it becomes the tap, so the first frame finds its buffers
    // sized. It reads the playback's bytes in place, and _playback keeps them alive.
    _recorder.begin(_bike, BestRun::kMaxFrames);
    if (_playback) _recorder.playBack(&_playback->input);
    _bike->setControlsTap(&_recorder);
    if (_playback || _levelName.empty()) return;

    auto kept = std::make_shared<BestRun>();
    if (BestRunStore::getInstance()->load(_levelName, _contentVersion, *kept) != BestRunStore::Found::Run) return;
    // Set before the ghost option is looked at, so _best is filled with the ghost switched off
    // too.
    _best = kept;
    if (!ghostOn) return;
    _ghost = GhostRider::create(*_bike, _best);
    if (!_ghost) {
        eng::log("runs: the best run of %s does not fit this ride; no ghost", _levelName.c_str());
        return;
    }
    if (Terrain* ground = world.getTerrain())
        ground->addChild(_ghost, kGhostZ);
    else
        world.addChild(_ghost, -1);
    makeGapLabel(hud, below);
}

void RunSession::makeGapLabel(eng::Node& hud, eng::Node* below) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float fontSize = win.height / 18.933333333333334f;
    // Drawn like the HUD's other numbers: from a glyph atlas with a rim and a shadow.
    static std::map<int, eng::RefPtr<eng::GlyphAtlas>> atlases;
    // Atlases are shared between races by size in eighths: a window height of 1136 gives size 60,
    // key 480 and rim 4.
    const int key = int(std::lround(fontSize * 8.f));
    auto it = atlases.find(key);
    if (it == atlases.end()) {
        const int rim = std::max(2, int(std::lround(fontSize / 14.f)));
        eng::GlyphAtlas* made = eng::GlyphAtlas::create(kFont, fontSize, "+-0123456789m", rim);
        // Nothing is cached on failure, so a later race tries again; this one shows its ghost
        // without a label.
        if (!made) return;
        it = atlases.emplace(key, eng::RefPtr<eng::GlyphAtlas>(made)).first;
    }
    _gap = eng::GlyphLabel::create(it->second.get(), "+0m");
    if (!_gap) return;
    const float s = std::fabs(win.height / 1024.f);
    _gap->setShadowOffset(std::max(1.f, 3.f * s));
    // Used when there is no node to sit under: at a height of 1024 it is (20, 824).
    eng::Vec2 at(20.f * s, win.height - 200.f * s);
    if (below) at = eng::Vec2(below->getPositionX(), below->getPositionY() - 90.f * s);
    _gap->setPosition(at);
    hud.addChild(_gap, 1);
}

// Positive when the bike is ahead of the ghost. Both positions are in points until the division.
bool RunSession::gapMetres(float& metres) const {
    if (!_ghost || !_bike) return false;
    float ghostX = 0.f;
    // The same frame number as showFrame gets, so the label agrees with the ghost on screen.
    if (!_ghost->xAt(float(_recorder.frames()), ghostX)) return false;
    metres = (_bike->getFollowBodyPosition().x - ghostX) / world_units::kPointsPerMetre;
    return std::isfinite(metres);
}

void RunSession::frame() {
    if (!_ghost || _ended) return;
    _ghost->showFrame(float(_recorder.frames()));
    float metres = 0.f;
    if (!_gap || !gapMetres(metres)) return;
    const int whole = static_cast<int>(std::lround(metres));
    // The text is rebuilt only when the rounded gap changes, not on each frame.
    if (whole == _shownGap) return;
    _shownGap = whole;
    char text[32];
    // The sign is always written: 7 gives "+7m" and 0 gives "+0m". Any new character here must
    // also be added to the glyph list in makeGapLabel.
    std::snprintf(text, sizeof text, "%+dm", whole);
    _gap->setString(text);
    // Green ahead of the ghost, a warm red behind it.
    _gap->setColor(whole >= 0 ? eng::Color3B(170, 255, 170) : eng::Color3B(255, 180, 160));
}

// Only the first call does anything; true means the store wrote the run.
bool RunSession::end(const Outcome& outcome) {
    if (_ended) return false;
    _ended = true;
    // Done ahead of the early returns, so recording stops even for a race that is not kept.
    if (_bike && _bike->getControlsTap() == &_recorder) _bike->setControlsTap(nullptr);
    if (_playback || _levelName.empty() || !_bike) return false;
    // The recorder stopped at its limit, so the stream lacks the end of the race.
    if (_recorder.isOverLong()) {
        eng::log("runs: the race of %s was too long to keep", _levelName.c_str());
        return false;
    }
    BestRun run;
    run.terrain = _terrain;
    run.levelIndex = _levelIndex;
    run.generated = _generated;
    run.seed = _seed;
    run.heroId = _heroId;
    run.contentVersion = _contentVersion;
    run.assist = _assist;
    run.finished = outcome.finished;
    run.crashed = outcome.crashed;
    run.distance = outcome.distance;
    run.time = outcome.time;
    run.coins = outcome.coins;
    run.pickups = outcome.pickups;
    run.bonuses = outcome.bonuses;
    run.frames = _recorder.frames();
    // encoded() adds the repeat count still held back; without it the stream could fall short of
    // run.frames.
    run.input = _recorder.input().encoded();
    std::string error;
    // The recorder keeps its part count in range and adds whole samples, so this cannot fail and
    // the result is not looked at.
    run.poses.assign(_recorder.poses().partCount(), _recorder.poses().bytes(), error);
    return BestRunStore::getInstance()->offer(_levelName, run);
}
