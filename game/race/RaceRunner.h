#pragma once
#include "engine/base/Color.h"
#include "engine/scene/Layer.h"
#include "game/race/RaceResult.h"

namespace eng {
class Ref;
class Scene;
}  // namespace eng
class InGameLayer;
class LevelDef;

// A bare race with no screens around it: the race world for one level and
// the bookkeeping of its outcome (finish line, crash, coins, time). It stands
// in for the race screen so that a host can start straight in a race and say
// how it went. The first finish or crash ends the race; what comes later is
// ignored.
class RaceRunner : public eng::Layer {
public:
    static constexpr int kRaceWorldTag = 100000;
    static constexpr const char* kHeroFailed = "hero failed mission";
    static constexpr eng::Color4B kSkyTop{86, 160, 230, 255};
    static constexpr eng::Color4B kSkyBottom{196, 230, 250, 255};

    // A new scene racing the catalogue's current level; `runner` (optional)
    // receives its runner. Both autoreleased.
    static eng::Scene* scene(RaceRunner** runner = nullptr);
    // Autoreleased; never null (a level that cannot be raced is over at once).
    static RaceRunner* create(LevelDef& level);

    ~RaceRunner() override;

    using eng::Layer::init;
    bool init(LevelDef& level);
    void update(float dt) override;

    bool isOver() const { return _state != State::Racing; }
    // Null when the level could not be set up.
    InGameLayer* getRaceWorld() const { return _world; }
    // Live while racing, frozen at the moment the race ended.
    RaceResult result() const;

    void onFinishLineContactOnce(eng::Ref* sender);
    void onHeroFailed(eng::Ref* sender);
    void onCoinPickup(eng::Ref* sender);

private:
    enum class State { Racing, Finished, Crashed, Broken };

    RaceRunner() = default;
    void end(State state);
    void readWorld(RaceResult& into) const;

    State _state = State::Racing;
    InGameLayer* _world = nullptr;  // child
    RaceResult _live;
};
