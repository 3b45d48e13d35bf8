/*
 * Runs one race without screens and keeps its score. init subscribes to the race notifications and
 * adds the world as a child; update counts time and frames while the race is on. The first finish
 * or crash goes through end, which copies the world's last figures into _live, and from then on
 * result returns that frozen copy. A level that cannot be raced puts the runner in the Broken
 * state, which counts as over from the start.
 */
#include "game/race/RaceRunner.h"

#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scene.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/race/InGameLayer.h"
#include "game/world/GameObject.h"

eng::Scene* RaceRunner::scene(RaceRunner** runner) {
    eng::Scene* scene = eng::Scene::create();
    LevelDef* level = GameSettingsSingleton::getInstance()->getCurrentLevel(false);
    RaceRunner* layer = create(*level);
    if (scene) scene->addChild(layer);
    if (runner) *runner = layer;
    return scene;
}

RaceRunner* RaceRunner::create(LevelDef& level) {
    auto* runner = new RaceRunner();
    if (!runner->init(level)) {
        delete runner;
        return nullptr;
    }
    runner->autorelease();
    return runner;
}

RaceRunner::~RaceRunner() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

bool RaceRunner::init(LevelDef& level) {
    if (!eng::Layer::init()) return false;
    // The callbacks hold a raw `this`; the destructor unregisters them all.
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    center->addObserver(this, InGameLayer::kFinishLineTouched,
                        [this](eng::Ref* sender) { onFinishLineContactOnce(sender); });
    center->addObserver(this, kHeroFailed, [this](eng::Ref* sender) { onHeroFailed(sender); });
    center->addObserver(this, InGameLayer::kCoinPickedUp, [this](eng::Ref* sender) { onCoinPickup(sender); });
    // Before the world's own update: a frame is counted before its step can end the race.
    scheduleUpdateWithPriority(-1);

    // A plain sky until the race screen brings the terrain's backgrounds.
    if (eng::LayerGradient* sky = eng::LayerGradient::create(kSkyTop, kSkyBottom)) addChild(sky, -100);

    if (level.sections.empty()) {
        eng::log("race: level %d has no sections, nothing to race", level.index);
        // Still returns true: the runner exists but has no world, isOver is true at once and
        // result reports neither a finish nor a crash.
        _state = State::Broken;
        return true;
    }
    _world = InGameLayer::create(level);
    if (!_world) {
        eng::log("race: the race world for level %d could not be set up", level.index);
        _state = State::Broken;
        return true;
    }
    addChild(_world, 0, kRaceWorldTag);
    return true;
}

void RaceRunner::update(float dt) {
    if (isOver()) return;
    _live.time += dt;
    ++_live.frames;
}

void RaceRunner::readWorld(RaceResult& into) const {
    if (!_world) return;
    // The world's figures are divided by ten to give metres, so 1234 becomes 123.4. Without a
    // world the fields keep their values.
    into.distance = float(_world->getHeroTraveledDistance()) / 10.f;
    into.finish = float(_world->getDistanceToFinishline()) / 10.f;
    into.bonuses = _world->getBonusCount();
}

RaceResult RaceRunner::result() const {
    RaceResult r = _live;
    // While racing, the world's figures are read into the copy only, so asking for a result never
    // changes _live.
    if (!isOver()) readWorld(r);
    return r;
}

void RaceRunner::end(State state) {
    // A bike that crashes after touching the finish line stays a finisher, because a later call
    // changes nothing.
    if (isOver()) return;
    _state = state;
    _live.finished = state == State::Finished;
    _live.crashed = state == State::Crashed;
    readWorld(_live);
}

void RaceRunner::onFinishLineContactOnce(eng::Ref* /*sender*/) { end(State::Finished); }

void RaceRunner::onHeroFailed(eng::Ref* /*sender*/) { end(State::Crashed); }

void RaceRunner::onCoinPickup(eng::Ref* sender) {
    if (isOver()) return;
    ++_live.pickups;
    // A sender that is not a GameObject still counts as a pickup but adds no coins.
    if (auto* bonus = dynamic_cast<GameObject*>(sender)) _live.coins += bonus->getCoinValue();
}
