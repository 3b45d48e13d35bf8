#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "tests/support/HeadlessEngine.h"

namespace eng {
class NullAudioBackend;
class Node;
class Scene;
}  // namespace eng
class ButtonRUBELayer;

// Headless menus: a window of the asked size (960 x 540 by default), the null
// renderer and audio, an in-memory store, the shipped assets and catalogue,
// and a running scene to add layers to.
class ToolbarFixture : public ::testing::Test {
protected:
    ToolbarFixture();
    ~ToolbarFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Starts the engine over with a window of this size (fresh store too).
    void useWindow(float width, float height);
    void frames(int count);
    void tap(const eng::Vec2& viewPoint, int id = 1);
    void backKey();
    // View point (origin top left) of a node's middle.
    static eng::Vec2 viewPointOf(eng::Node* node);
    static eng::Vec2 buttonPoint(ButtonRUBELayer* layer, const std::string& action);

    eng::Scene* scene = nullptr;
    eng::NullAudioBackend* audio = nullptr;  // owned by the audio engine
    std::vector<std::string> logs;

private:
    testsupport::HeadlessEngine _engine;
};
