// One Director frame of a scene with 1,000 sprites on 4 textures, under the
// null backend (the engine's own cost) and the GL backend (a hidden window).
// Arg 0 adds the sprites grouped by texture, arg 1 interleaved, to show what
// batching saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GLTestWindow.h"

namespace {

constexpr int kSprites = 1000;
constexpr int kTextures = 4;
const eng::Size kWindow{1280.f, 720.f};

eng::Scene* buildScene(bool interleaved) {
    eng::Texture2D* textures[kTextures];
    for (int t = 0; t < kTextures; ++t) {
        std::vector<uint8_t> px(32 * 32 * 4, uint8_t(60 * t + 40));
        textures[t] = eng::Texture2D::createWithRGBA(px.data(), 32, 32);
    }
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        int t = interleaved ? i % kTextures : i * kTextures / kSprites;
        eng::Sprite* sprite = eng::Sprite::createWithTexture(textures[t]);
        sprite->setPosition(eng::Vec2(float((i * 37) % 1280), float((i * 53) % 720)));
        sprite->setRotation(float(i % 360));
        scene->addChild(sprite);
    }
    return scene;
}

void runFrames(benchmark::State& state, eng::RenderBackend& backend, bool finishGL) {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(kWindow));
    director->setRenderBackend(&backend);
    director->runWithScene(buildScene(state.range(0) != 0));
    // Warm up: scene entry, texture uploads, renderer storage growth.
    for (int i = 0; i < 3; ++i) director->mainLoop();

    // Allocations are counted over untimed frames of their own, so the
    // benchmark library's bookkeeping around the timed loop is not counted.
    constexpr int kCountedFrames = 60;
    uint64_t allocsBefore = testsupport::AllocationCounter::total();
    for (int i = 0; i < kCountedFrames; ++i) director->mainLoop();
    state.counters["allocs_per_frame"] =
        double(testsupport::AllocationCounter::total() - allocsBefore) / kCountedFrames;

    uint64_t drawCallsBefore = backend.totalStats().drawCalls;
    for (auto _ : state) {
        director->mainLoop();
        if (finishGL) glFinish();
    }
    state.counters["draw_calls_per_frame"] =
        double(backend.totalStats().drawCalls - drawCallsBefore) / double(state.iterations());
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
}

void BM_FrameNullBackend(benchmark::State& state) {
    eng::NullRenderBackend backend;
    runFrames(state, backend, false);
}
BENCHMARK(BM_FrameNullBackend)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameGLBackend(benchmark::State& state) {
    testsupport::GLTestWindow gl("bench", int(kWindow.width), int(kWindow.height));
    if (!gl.error.empty()) {
        state.SkipWithError(("no GL window: " + gl.error).c_str());
        return;
    }
    eng::GLRenderBackend backend;
    runFrames(state, backend, true);
}
BENCHMARK(BM_FrameGLBackend)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
