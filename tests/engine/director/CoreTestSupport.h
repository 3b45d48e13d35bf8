#pragma once
// Shared by the scene, director and actions tests: a clean Director with a
// headless view and a running scene, a backend that records what it was
// asked to draw, and a log catcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Scene.h"

namespace coretest {

// Keeps every vertex of every draw call, in draw order.
class RecordingBackend : public eng::RenderBackend {
public:
    struct Call {
        eng::Texture2D* texture;
        std::vector<eng::V2F_C4B_T2F> vertices;
    };
    std::vector<Call> calls;
    std::vector<eng::V2F_C4B_T2F> allVertices() const {
        std::vector<eng::V2F_C4B_T2F> out;
        for (const Call& c : calls) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
        return out;
    }

protected:
    void onBeginFrame(const eng::Size&, const eng::Color4F&) override { calls.clear(); }
    void onDrawTriangles(eng::Texture2D* tex, eng::BlendFunc, const eng::V2F_C4B_T2F* v, int n,
                         const uint16_t*, int) override {
        calls.push_back({tex, std::vector<eng::V2F_C4B_T2F>(v, v + n)});
    }
    void onDrawTexturedTriangleStrip(eng::Texture2D*, const eng::AffineTransform&, const eng::Vec2*,
                                     const float*, int, const eng::Color4B&) override {}
    void onEndFrame() override {}
};

class LogCatcher {
public:
    LogCatcher() {
        eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCatcher() { eng::setLogSink(nullptr); }
    bool contains(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

constexpr float kWinWidth = 480.f;
constexpr float kWinHeight = 320.f;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        director->resetForTests();
        director->setView(eng::HeadlessView::create(eng::Size(kWinWidth, kWinHeight)));
        scene = eng::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override { director->resetForTests(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director->mainLoop();
    }

    eng::Director* director = nullptr;
    eng::Scene* scene = nullptr;  // owned by the director while it runs
};

}  // namespace coretest
