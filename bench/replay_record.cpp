// What recording a race costs. ReplayRecord: the recorder's work in one
// frame (the controls into the run-length stream, every third frame the
// poses of the ride's pictures) on the bike of an autopilot race of a
// 4-section level, its heap allocations per frame, and the stored bytes per
// minute of riding: the controls alone and the whole kept file (controls,
// poses and header). Careful: the careful autopilot, whose lean moves all
// the time; Careless: full throttle and no lean, the way a held key rides.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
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
#include "game/replay/BestRun.h"
#include "game/replay/RunRecorder.h"
#include "game/riders/BikeBase.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint64_t kLevelSeed = 4;
constexpr int kSections = 4;
constexpr int kMaxRaceFrames = 12000;

// Times the recorder inside the bike's frame: it passes the controls on.
class TimedRecorder : public RiderControlsTap {
public:
    RunRecorder recorder;
    double ns = 0;
    uint64_t calls = 0, allocs = 0;
    void onControls(RiderControls& controls) override {
        const uint64_t a0 = testsupport::AllocationCounter::total();
        const auto t0 = Clock::now();
        recorder.onControls(controls);
        ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        allocs += testsupport::AllocationCounter::total() - a0;
        ++calls;
    }
};

void BM_ReplayRecord(benchmark::State& state, Autopilot::Style style) {
    eng::NullRenderBackend backend;
    benchsupport::setUpRaceEngine(backend, eng::Size(1280.f, 720.f));
    eng::Director* director = eng::Director::getInstance();
    eng::Random::seed(kLevelSeed);
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    std::unique_ptr<LevelDef> level = catalogue->getRandomGenLevel(kSections, catalogue->defaultCategory, false);
    level->heroId = "motoxo";

    double ns = 0, inputBytes = 0, fileBytes = 0, minutes = 0;
    uint64_t calls = 0, allocs = 0;
    for (auto _ : state) {
        RaceRunner* runner = RaceRunner::create(*level);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(runner);
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->mainLoop();
        BikeBase* bike = runner->getRaceWorld() ? dynamic_cast<BikeBase*>(runner->getRaceWorld()->getHero()) : nullptr;
        if (!bike) {
            state.SkipWithError("no race world (assets missing?)");
            break;
        }
        TimedRecorder tap;
        tap.recorder.begin(bike, BestRun::kMaxFrames);
        bike->setControlsTap(&tap);
        Autopilot pilot(*director->getEventDispatcher(), style);
        pilot.setViewSize(1280.f, 720.f);
        for (int f = 0; f < kMaxRaceFrames && !runner->isOver(); ++f) {
            pilot.drive(runner->getRaceWorld());
            director->mainLoop();
        }
        bike->setControlsTap(nullptr);
        ns += tap.ns;
        calls += tap.calls;
        allocs += tap.allocs;
        BestRun run;
        run.terrain = catalogue->defaultCategory;
        run.frames = tap.recorder.frames();
        run.input = tap.recorder.input().encoded();
        std::string error;
        run.poses.assign(tap.recorder.poses().partCount(), tap.recorder.poses().bytes(), error);
        inputBytes += double(run.input.size());
        fileBytes += double(run.encode().size());
        minutes += double(run.frames) / 3600.0;
        eng::AutoreleasePool::getInstance().clear();
    }
    const double n = calls ? double(calls) : 1.0;
    state.counters["record_ns_per_frame"] = ns / n;
    state.counters["allocs_per_frame"] = double(allocs) / n;
    state.counters["frames"] = double(calls);
    state.counters["input_bytes_per_min"] = minutes > 0 ? inputBytes / minutes : 0.0;
    state.counters["file_bytes_per_min"] = minutes > 0 ? fileBytes / minutes : 0.0;
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
}
BENCHMARK_CAPTURE(BM_ReplayRecord, Careful, Autopilot::Style::Careful)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReplayRecord, Careless, Autopilot::Style::Careless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
