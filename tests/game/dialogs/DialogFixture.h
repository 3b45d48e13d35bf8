#pragma once
#include <gtest/gtest.h>

#include "tests/support/HeadlessEngine.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace eng {
class Scene;
}  // namespace eng
class ButtonRUBELayer;

// Headless dialogs: a 960 x 540 view, the null renderer and audio, an
// in-memory store, the shipped assets, a running scene to add dialogs to.
class DialogFixture : public ::testing::Test {
protected:
    DialogFixture();
    ~DialogFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s.
    void frames(int count);
    // A touch down and up at a view point (origin top left).
    void tap(const eng::Vec2& viewPoint, int id = 1);
    void touchDown(const eng::Vec2& viewPoint, int id = 1);
    void touchUp(const eng::Vec2& viewPoint, int id = 1);
    void backKey();
    // View point of the middle of the button whose action is `action`;
    // fails the test when the layer has no such button.
    static eng::Vec2 buttonPoint(ButtonRUBELayer* layer, const std::string& action);

    eng::Scene* scene = nullptr;
    std::vector<std::string> logs;

private:
    testsupport::HeadlessEngine _engine;
};
