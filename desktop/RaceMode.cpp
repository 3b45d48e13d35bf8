/*
 * Turns the host options, or a kept run, into a race: the choices are checked against the game's
 * catalogue and stored there, the race screen is built from them, and its end becomes a result. A
 * replay has to be set first, because start() reads it; then come start(), beforeFrame() ahead of
 * each frame, and report(). The game-over notification freezes the result in _final and sets
 * _over, after which frames are no longer counted or driven. Until then report() measures the
 * screen as it stands.
 */
#include "desktop/RaceMode.h"

#include <cmath>
#include <utility>

#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/SafeJson.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/replay/BestRun.h"
#include "game/replay/RunSession.h"

RaceMode::RaceMode(const HostOptions& options, eng::EventDispatcher& dispatcher, float viewWidth,
                   float viewHeight)
    : _options(options), _dispatcher(dispatcher), _viewWidth(viewWidth), _viewHeight(viewHeight) {}

// The game-over observer captures this, so it must be gone before the object is.
RaceMode::~RaceMode() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

// The run's terrain and level replace those in the options, so start() checks and selects them
// just as it does chosen ones. A null run clears the replay and leaves the options alone.
void RaceMode::setReplay(std::shared_ptr<const BestRun> run, const std::string& name) {
    _replay = std::move(run);
    _replayName = name;
    if (!_replay) return;
    _options.terrain = _replay->terrain;
    _options.level = _replay->levelIndex;
}

bool RaceMode::start() {
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    if (_replay) {
        // Set before the ride option is handled, so a ride named there wins over the recorded one.
        if (!_replay->heroId.empty()) catalogue->setCurrentHeroId(_replay->heroId);
        RunSession::setNextPlayback(_replay);
    }
    if (!_options.ride.empty()) {
        std::string known;
        bool found = false;
        // The loop runs to the end even after a match, since the error message lists every key.
        // Entries without a key are passed over.
        for (unsigned i = 0; i < SafeJson::listSize(catalogue->rides); ++i) {
            const std::string key = SafeJson::getString(catalogue->rides[i], "key");
            if (key.empty()) continue;
            found = found || key == _options.ride;
            known += (known.empty() ? "" : ", ") + key;
        }
        if (!found) {
            _error = "unknown ride '" + _options.ride + "' (known: " + (known.empty() ? "none" : known) + ")";
            return false;
        }
        catalogue->setCurrentHeroId(_options.ride);
        // A level carries a hero id, so the one current under the former ride is let go.
        catalogue->dropCurrentLevel();
    }
    if (!_options.terrain.empty()) {
        std::string known;
        bool found = false;
        for (unsigned i = 0; i < SafeJson::listSize(catalogue->categories); ++i) {
            const std::string key = SafeJson::getString(catalogue->categories[i], "key");
            if (key.empty()) continue;
            found = found || key == _options.terrain;
            known += (known.empty() ? "" : ", ") + key;
        }
        if (!found) {
            _error = "unknown terrain '" + _options.terrain + "' (known: " + (known.empty() ? "none" : known) + ")";
            return false;
        }
        if (catalogue->getCurrentCategory() != _options.terrain) catalogue->setCurrentCategory(_options.terrain);
    }
    // A negative level means none was chosen and the stored index stays. The index is stored per
    // terrain, so this must follow the terrain switch or it would land under the old one.
    if (_options.level >= 0) {
        CommonSettings::getInstance()->setCurrentLevelIndex(catalogue->getCurrentCategory(),
                                                            static_cast<int>(_options.level));
        catalogue->dropCurrentLevel();
    }

    // A generated level is rebuilt from its terrain, index and seed. The old level is dropped
    // before the new one is put in place, and currentLevel is taken from ownedLevel because the
    // move leaves the local pointer empty.
    if (_replay && _replay->generated) {
        LevelRecipe recipe;
        recipe.terrainKey = _replay->terrain;
        recipe.levelIndex = _replay->levelIndex;
        recipe.seed = _replay->seed;
        std::unique_ptr<LevelDef> level = catalogue->buildRandomLevel(recipe);
        catalogue->dropCurrentLevel();
        level->heroId = catalogue->getCurrentHeroId();
        catalogue->ownedLevel = std::move(level);
        catalogue->currentLevel = catalogue->ownedLevel.get();
    }

    // Registered before the screen is made: a level that cannot be raced is over at once.
    eng::NotificationCenter::getInstance()->addObserver(this, GameLayer::kGameOver, [this](eng::Ref* sender) {
        // The sender is measured, not _screen, which is still unset if the game ends while the
        // scene is being made. _autopilot can be null then too. Later game-over posts are ignored,
        // so the first result stands.
        auto* screen = dynamic_cast<GameLayer*>(sender);
        if (_over || !screen) return;
        _over = true;
        _final = resultOf(*screen);
        if (_autopilot) _autopilot->release();
    });
    GameLayer* screen = nullptr;
    eng::Scene* scene = GameLayer::scene(&screen);
    _screen.reset(screen);
    // Cleared once the screen exists, so the run cannot carry over into a later race.
    RunSession::setNextPlayback(nullptr);
    // A differing content version only warns; the replay is still raced.
    if (_replay && screen && screen->getRunSession() &&
        screen->getRunSession()->getContentVersion() != _replay->contentVersion)
        std::fprintf(stderr,
                     "tavrox: replay %s was made by another version of the game's physics or content; "
                     "it may not ride the same\n",
                     _replayName.c_str());
    if (scene) eng::Director::getInstance()->replaceScene(scene);
    printLevel(stdout);
    if (_options.autopilot) {
        _autopilot = std::make_unique<Autopilot>(
            _dispatcher, _options.carelessRider ? Autopilot::Style::Careless : Autopilot::Style::Careful);
        _autopilot->setViewSize(_viewWidth, _viewHeight);
    }
    return true;
}

// Looks among the running scene's direct children. With no scene, or no race screen in it, the
// last known screen is kept, so a result can still be read from it.
GameLayer* RaceMode::currentScreen() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return _screen.get();
    for (eng::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<GameLayer*>(child)) return screen;
    return _screen.get();
}

void RaceMode::beforeFrame() {
    if (_over) return;
    GameLayer* screen = currentScreen();
    // When the game swaps in another race screen, watching moves to that one, while _frames counts
    // on.
    if (screen != _screen.get()) _screen.reset(screen);
    ++_frames;
    if (_autopilot && screen) _autopilot->drive(screen->getRaceWorld());
}

// Without a screen no game-over could ever arrive, so the race counts as over at once.
bool RaceMode::isOver() const { return _over || !_screen; }

// Distances are kept in tenths, so 1234 becomes 123.4. Without a race world, distance, finish and
// bonuses keep their defaults; a race still under way is neither finished nor crashed.
RaceResult RaceMode::resultOf(const GameLayer& screen) const {
    RaceResult r;
    r.finished = screen.getRaceState() == GameLayer::kFinished;
    r.crashed = screen.getRaceState() == GameLayer::kFailed;
    if (InGameLayer* world = screen.getRaceWorld()) {
        r.distance = float(world->getHeroTraveledDistance()) / 10.f;
        r.finish = float(world->getDistanceToFinishline()) / 10.f;
        r.bonuses = world->getBonusCount();
    }
    r.coins = screen.getCoinsCollected();
    r.pickups = screen.getPickups();
    r.time = screen.getRaceTime();
    r.frames = _frames;
    // Frames the bike raced: a pause counts none, so a race and its replay agree.
    if (const RunSession* runs = screen.getRunSession())
        if (runs->recorder().frames() > 0 && !runs->recorder().isOverLong()) r.frames = runs->recorder().frames();
    return r;
}

void RaceMode::printLevel(std::FILE* out) const {
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    const LevelDef* level = catalogue->currentLevel;
    if (!level) return;
    std::string sections;
    for (const auto& s : level->sections) {
        std::string name = s->jsonfile;
        const size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
        // "levels/hill.json" has become "hill.json" and now ends as "hill".
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
        sections += (sections.empty() ? "" : ",") + name;
    }
    // The seed's temporary string lives until the whole call ends, so its c_str() is valid here. A
    // level without a recipe prints "premade".
    std::fprintf(out, "race-level terrain=%s index=%d seed=%s sections=%s\n",
                 catalogue->getCurrentCategory().c_str(), level->index,
                 level->recipe ? std::to_string(level->recipe->seed).c_str() : "premade",
                 sections.empty() ? "none" : sections.c_str());
    std::fflush(out);
}

void RaceMode::report(std::FILE* out) const {
    RaceResult result = _final;
    if (!_over && _screen) result = resultOf(*_screen);
    std::fprintf(out, "%s\n", result.line().c_str());
    std::fflush(out);
    // Compared only after a game over, as a race cut short cannot match. Rounding brings 123.4
    // back to the recorded 1234 even if the float product falls just below it.
    if (_replay && _over &&
        (result.finished != _replay->finished || result.crashed != _replay->crashed ||
         int(std::lround(result.distance * 10.f)) != _replay->distance || result.coins != _replay->coins ||
         result.pickups != _replay->pickups)) {
        std::fprintf(stderr,
                     "tavrox: replay %s did not come out as recorded (recorded finished=%d crashed=%d "
                     "distance=%.1f coins=%d)\n",
                     _replayName.c_str(), _replay->finished ? 1 : 0, _replay->crashed ? 1 : 0,
                     double(_replay->distance) / 10.0, _replay->coins);
    }
}
