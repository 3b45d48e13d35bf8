#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "tests/support/TempDir.h"

namespace eng {
class NullAudioBackend;
class NullRenderBackend;
class Touch;
}  // namespace eng

// Headless scene layers: a 960 x 540 view, null renderer and audio, an
// in-memory store, a scratch folder for scene files and pictures, captured
// log lines, and fingers that are fed straight to a layer.
class SceneLayerFixture : public ::testing::Test {
protected:
    static constexpr float kWidth = 960.f;
    static constexpr float kHeight = 540.f;

    SceneLayerFixture();
    ~SceneLayerFixture() override;
    void SetUp() override;
    void TearDown() override;

    void writeAsset(const std::string& name, const std::string& text);
    // A plain white PNG of that size in pixels.
    void writePicture(const std::string& name, int w, int h);

    // A finger at a view point (origin top left); id picks one of ten.
    eng::Touch* finger(int id, const eng::Vec2& viewPoint);
    void moveFinger(int id, const eng::Vec2& viewPoint);

    bool logged(const std::string& fragment) const;

    std::vector<std::string> logs;
    std::string scratch;
    eng::NullAudioBackend* audio = nullptr;  // owned by the audio engine

private:
    testsupport::TempDir _scratchDir{"tavrox-layers"};
    std::unique_ptr<eng::NullRenderBackend> _backend;
    std::vector<eng::Touch*> _fingers;  // retained
};
