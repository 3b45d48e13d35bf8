// What a frame of the real race screen costs: the race world, the parallax
// background, weather and the HUD read-outs, driven by the autopilot, under
// the null backend (arg 0) and the GL backend in a hidden window (arg 1).
// Beside each frame a bare b2World::Step of a copy of the same world runs,
// for the ratio. Counted per frame: time (median, p99, max), heap
// allocations in steady frames (no body, joint or object came or went, no
// section entered, the race not over), texture uploads after a race's first frame, draw calls
// (mean and the most in one frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <time.h>

#include "bench/BenchEngine.h"
#include "bench/WorldCopy.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GLTestWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTerrain = "meadow";
constexpr int kLevelIndex = 2;
constexpr uint32_t kLaunchSeed = 7;
constexpr int kFrames = 3000;
constexpr int kGLFrames = 900;
constexpr int kResyncFrames = 120;
const eng::Size kWindow{1280.f, 720.f};

// This thread's CPU time: unlike wall time, not stretched by other programs.
double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void setUpEngine(eng::RenderBackend& backend) {
    benchsupport::setUpRaceEngine(backend, kWindow);
    eng::TextureCache::getInstance()->removeAllTextures();
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    catalogue->setLaunchSeed(kLaunchSeed);
    catalogue->setCurrentCategory(kTerrain);
    CommonSettings::getInstance()->setCurrentLevelIndex(kTerrain, kLevelIndex);
    catalogue->dropCurrentLevel();
}

struct Race {
    eng::RefPtr<GameLayer> screen;
    std::unique_ptr<Autopilot> pilot;
    int frames = 0;

    void start() {
        GameLayer* made = nullptr;
        eng::Scene* scene = GameLayer::scene(&made);
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        screen.reset(made);
        pilot = std::make_unique<Autopilot>(*director->getEventDispatcher());
        pilot->setViewSize(kWindow.width, kWindow.height);
        frames = 0;
        framesEnded = 0;
    }
    bool ended() const {
        return !screen || screen->getRaceState() == GameLayer::kFinished ||
               screen->getRaceState() == GameLayer::kFailed;
    }
    // Two frames past the end: the game-over dialog is made in the first,
    // its title in the second.
    bool over() const { return !screen || (ended() && framesEnded > 2); }
    int framesEnded = 0;
    InGameLayer* world() const { return screen ? screen->getRaceWorld() : nullptr; }
};

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0.0;
    const std::size_t k = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
}

void runRace(benchmark::State& state, eng::RenderBackend& backend, bool gl) {
    setUpEngine(backend);
    eng::Director* director = eng::Director::getInstance();
    Race race;
    race.start();
    director->mainLoop();  // applies the scene: the race's first frame
    if (!race.world() || !race.world()->getWorld()) {
        state.SkipWithError("the race screen could not be built (assets missing?)");
        return;
    }
    benchsupport::WorldCopy bare = benchsupport::copyWorld(*race.world()->getWorld());
    int sinceSync = 0;

    std::vector<double> frameUs, frameCpuUs;
    frameUs.reserve(std::max(kFrames, kGLFrames) + 16);
    frameCpuUs.reserve(std::max(kFrames, kGLFrames) + 16);
    double raceUs = 0, bareUs = 0;
    uint64_t frames = 0, steadyFrames = 0, steadyAllocs = 0, framesAllocating = 0;
    uint64_t uploads = 0, drawCalls = 0, mostDrawCalls = 0;
    int races = 1, finished = 0;

    for (auto _ : state) {
        if (race.over()) {
            state.PauseTiming();
            if (race.screen->getRaceState() == GameLayer::kFinished) ++finished;
            race.start();
            director->mainLoop();
            bare = benchsupport::copyWorld(*race.world()->getWorld());
            sinceSync = 0;
            ++races;
            state.ResumeTiming();
        }
        InGameLayer* world = race.world();
        b2World* physics = world->getWorld();
        const int bodiesBefore = physics->GetBodyCount();
        // A body made in the frame (a coin rebuilt as a floating one) goes to the list's head.
        const b2Body* firstBefore = physics->GetBodyList();
        const int jointsBefore = physics->GetJointCount();
        const std::size_t childrenBefore = world->getChildrenCount();
        const int sectionBefore = world->getCurrentSection();

        const uint64_t a0 = testsupport::AllocationCounter::total();
        const double c0 = threadCpuMicroseconds();
        const auto t0 = Clock::now();
        race.pilot->drive(world);
        director->mainLoop();
        if (gl) glFinish();
        const auto t1 = Clock::now();
        frameCpuUs.push_back(threadCpuMicroseconds() - c0);
        const uint64_t a1 = testsupport::AllocationCounter::total();
        bare.world->Step(1.0f / 60.0f, 8, 3);
        const auto t2 = Clock::now();

        const double us = microseconds(t1 - t0);
        frameUs.push_back(us);
        raceUs += us;
        bareUs += microseconds(t2 - t1);
        ++frames;
        ++race.frames;
        if (race.ended()) ++race.framesEnded;
        uploads += backend.stats().textureUploads;
        drawCalls += backend.stats().drawCalls;
        mostDrawCalls = std::max<uint64_t>(mostDrawCalls, backend.stats().drawCalls);
        // Once the race is over the screen builds its game-over dialog.
        const bool steady = !race.ended() && physics->GetBodyCount() == bodiesBefore &&
                            physics->GetBodyList() == firstBefore &&
                            physics->GetJointCount() == jointsBefore &&
                            world->getChildrenCount() == childrenBefore &&
                            world->getCurrentSection() == sectionBefore;
        if (steady) {
            ++steadyFrames;
            steadyAllocs += a1 - a0;
            if (a1 != a0) ++framesAllocating;
        }
        if (!steady || ++sinceSync >= kResyncFrames) {
            state.PauseTiming();
            bare = benchsupport::copyWorld(*physics);
            sinceSync = 0;
            state.ResumeTiming();
        }
    }
    if (race.screen && race.screen->getRaceState() == GameLayer::kFinished) ++finished;

    const double n = frames ? double(frames) : 1.0;
    state.counters["frame_us"] = raceUs / n;
    state.counters["bare_step_us"] = bareUs / n;
    state.counters["ratio"] = bareUs > 0 ? raceUs / bareUs : 0.0;
    state.counters["median_us"] = percentile(frameUs, 0.5);
    state.counters["p99_us"] = percentile(frameUs, 0.99);
    state.counters["max_us"] = frameUs.empty() ? 0.0 : *std::max_element(frameUs.begin(), frameUs.end());
    state.counters["max_cpu_us"] =
        frameCpuUs.empty() ? 0.0 : *std::max_element(frameCpuUs.begin(), frameCpuUs.end());
    state.counters["p99_cpu_us"] = percentile(frameCpuUs, 0.99);
    state.counters["steady_allocs_per_frame"] =
        steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0;
    state.counters["steady_frames_allocating"] = double(framesAllocating);
    state.counters["uploads_after_first_frame"] = double(uploads);
    state.counters["draw_calls_per_frame"] = double(drawCalls) / n;
    state.counters["max_draw_calls"] = double(mostDrawCalls);
    state.counters["races"] = races;
    state.counters["finished"] = finished;

    race.screen.reset();
    race.pilot.reset();
    director->resetForTests();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::AutoreleasePool::getInstance().clear();
}

void BM_RaceScreen(benchmark::State& state) {
    if (state.range(0) == 0) {
        eng::NullRenderBackend backend;
        runRace(state, backend, false);
        return;
    }
    testsupport::GLTestWindow window("bench", int(kWindow.width), int(kWindow.height));
    if (!window.error.empty()) {
        state.SkipWithError(("no GL window: " + window.error).c_str());
        return;
    }
    eng::GLRenderBackend backend;
    runRace(state, backend, true);
}
// The GL frames run on a software renderer under a virtual display: fewer of them.
BENCHMARK(BM_RaceScreen)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);
BENCHMARK(BM_RaceScreen)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(kGLFrames);

}  // namespace

BENCHMARK_MAIN();
