// What a race costs, headless. RaceFrame: one Director frame (physics step,
// after-step pass, zoom, camera, terrain strip, section loading, the bike's
// update and the null renderer) over an autopilot race of a 4-section
// level, beside a bare b2World::Step of a copy of the very same world (same
// bodies, fixtures and joints, no listener, no game code). LoadLevel: making
// the race world of that level (world, ground, first section, bike).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include <box2d/box2d.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/race/Autopilot.h"
#include "game/race/InGameLayer.h"
#include "game/race/RaceRunner.h"
#include "tests/support/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "bench/WorldCopy.h"

namespace {

using benchsupport::WorldCopy;
using benchsupport::copyWorld;
using Clock = std::chrono::steady_clock;

// Seed and section count together fix which level is drawn; changing either makes new figures
// incomparable with earlier ones.
constexpr uint64_t kLevelSeed = 4;
constexpr int kSections = 4;
// A race still running after this many frames counts as over.
constexpr int kMaxRaceFrames = 12000;
// The bare copy is brought back in line with the race this often (frames),
// and whenever bodies or joints came or went.
constexpr int kResyncFrames = 120;

// Converts to floating point, so parts of a microsecond survive: 1500 ns gives 1.5.
double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The window size is the one Race::start gives the autopilot; change both together.
void setUpEngine(eng::NullRenderBackend& backend) {
    benchsupport::setUpRaceEngine(backend, eng::Size(1280.f, 720.f));
}

// Needs setUpEngine first, which resets the catalogue and sets the asset path. Seeding right
// before the draw gives each call the same random starting state, and the fixed hero keeps the
// bike the same too.
std::unique_ptr<LevelDef> benchLevel() {
    eng::Random::seed(kLevelSeed);
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    auto level = catalogue->getRandomGenLevel(kSections, catalogue->defaultCategory, false);
    level->heroId = "motoxo";
    return level;
}

int countBodies(b2World& w) { return w.GetBodyCount(); }

// --- one race at a time, rebuilt when it ends ---

struct Race {
    eng::RefPtr<RaceRunner> runner;
    std::unique_ptr<Autopilot> pilot;
    int frames = 0;

    // Puts a new runner in a new scene and runs one frame, so world() can be asked for on return.
    // The Director takes its first scene through runWithScene and later ones through replaceScene.
    // That first frame is not counted in frames, and callers keep it outside the measured spans.
    void start(LevelDef& level) {
        runner.reset();
        RaceRunner* made = RaceRunner::create(level);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(made);
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        runner.reset(made);
        pilot = std::make_unique<Autopilot>(*director->getEventDispatcher());
        pilot->setViewSize(1280.f, 720.f);
        director->mainLoop();  // applies the scene
        frames = 0;
    }

    // A missing runner counts as over, and testing it first keeps isOver() from being called on
    // null.
    bool over() const { return !runner || runner->isOver() || frames >= kMaxRaceFrames; }
    InGameLayer* world() const { return runner ? runner->getRaceWorld() : nullptr; }
};

// Each iteration runs one race frame and one bare step, timed separately with its own clock reads.
// The library's own time covers both plus the bookkeeping, so race_frame_us and bare_step_us are
// the figures to compare.
void BM_RaceFrame(benchmark::State& state) {
    eng::NullRenderBackend backend;
    setUpEngine(backend);
    std::unique_ptr<LevelDef> level = benchLevel();
    eng::Director* director = eng::Director::getInstance();

    Race race;
    race.start(*level);
    if (!race.world() || !race.world()->getWorld()) {
        state.SkipWithError("the race world could not be built (assets missing?)");
        return;
    }
    WorldCopy bare = copyWorld(*race.world()->getWorld());
    int sinceSync = 0;

    double raceUs = 0, bareUs = 0;
    uint64_t frames = 0, allocs = 0, steadyFrames = 0, steadyAllocs = 0, framesAllocating = 0;
    // The race started before the loop is already counted here.
    int races = 1, finished = 0;

    for (auto _ : state) {
        if (race.over()) {
            state.PauseTiming();
            // Has to be read before start(), which drops the old runner and its result.
            if (race.runner && race.runner->result().finished) ++finished;
            race.start(*level);
            if (!race.world()) {
                state.SkipWithError("the race world could not be rebuilt");
                break;
            }
            bare = copyWorld(*race.world()->getWorld());
            sinceSync = 0;
            ++races;
            state.ResumeTiming();
        }
        // Fetched anew each time, since a rebuilt race has another layer and another physics
        // world.
        InGameLayer* world = race.world();
        b2World* physics = world->getWorld();
        const int bodiesBefore = countBodies(*physics);
        const int jointsBefore = physics->GetJointCount();
        const size_t childrenBefore = world->getChildrenCount();
        const int sectionBefore = world->getCurrentSection();

        // The counter is read outside the clock reads on the way in, and again before the bare
        // step, so the copy's allocations are not charged to the race.
        const uint64_t a0 = testsupport::AllocationCounter::total();
        const auto t0 = Clock::now();
        race.pilot->drive(world);
        director->mainLoop();
        const auto t1 = Clock::now();
        const uint64_t a1 = testsupport::AllocationCounter::total();
        // A sixtieth of a second with 8 velocity and 3 position iterations. The ratio compares
        // like with like only while these match the race's own step.
        bare.world->Step(1.0f / 60.0f, 8, 3);
        const auto t2 = Clock::now();

        raceUs += microseconds(t1 - t0);
        bareUs += microseconds(t2 - t1);
        ++frames;
        ++race.frames;
        allocs += a1 - a0;
        // Steady: nothing came or went in the world and no section was entered.
        const bool steady = countBodies(*physics) == bodiesBefore && physics->GetJointCount() == jointsBefore &&
                            world->getChildrenCount() == childrenBefore &&
                            world->getCurrentSection() == sectionBefore;
        if (steady) {
            ++steadyFrames;
            steadyAllocs += a1 - a0;
            if (a1 != a0) ++framesAllocating;
        }

        // The copy gets no controls and drifts away from the race. After a copy, 119 steady frames
        // leave it alone and the 120th renews it; a frame that is not steady renews it at once.
        // The pause keeps copying out of the library's time.
        if (!steady || ++sinceSync >= kResyncFrames) {
            state.PauseTiming();
            bare = copyWorld(*physics);
            sinceSync = 0;
            state.ResumeTiming();
        }
    }
    // A race that ended in the last iteration never reached the check at the top of the loop, so
    // it is counted here.
    if (race.runner && race.runner->result().finished) ++finished;

    const double n = frames ? double(frames) : 1.0;
    state.counters["race_frame_us"] = raceUs / n;
    state.counters["bare_step_us"] = bareUs / n;
    state.counters["ratio"] = bareUs > 0 ? raceUs / bareUs : 0.0;
    state.counters["allocs_per_frame"] = double(allocs) / n;
    // Averaged over steady frames only: 30 allocations in 60 such frames give 0.5. The next
    // counter tells how many of those frames allocated at all.
    state.counters["steady_allocs_per_frame"] = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0;
    state.counters["steady_frames_allocating"] = double(framesAllocating);
    state.counters["steady_frames"] = double(steadyFrames);
    // Sizes of the latest copy, not an average over the run.
    state.counters["bodies"] = double(bare.bodies);
    state.counters["joints"] = double(bare.joints);
    state.counters["races"] = races;
    state.counters["finished"] = finished;

    // The pool is cleared last, so objects let go by the two steps before it and still waiting
    // there are freed while the backend exists.
    race.runner.reset();
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
}
// A fixed count makes every run cover the same number of frames; at sixty a second, 6000 are 100
// seconds of riding.
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// Builds the race layer directly, with no runner, scene or frame around it, from one level reused
// for every load.
void BM_LoadLevel(benchmark::State& state) {
    eng::NullRenderBackend backend;
    setUpEngine(backend);
    std::unique_ptr<LevelDef> level = benchLevel();
    uint64_t allocs = 0, loads = 0;
    for (auto _ : state) {
        const uint64_t a0 = testsupport::AllocationCounter::total();
        InGameLayer* layer = InGameLayer::create(*level);
        allocs += testsupport::AllocationCounter::total() - a0;
        ++loads;
        benchmark::DoNotOptimize(layer);
        state.PauseTiming();
        // Empties the pool after each load with the clock stopped, so clean-up is not timed and
        // layers do not pile up.
        eng::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["allocs_per_load"] = loads ? double(allocs) / double(loads) : 0.0;
    eng::Director::getInstance()->resetForTests();
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
