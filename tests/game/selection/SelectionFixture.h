#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace eng {
class Node;
class NullAudioBackend;
class NullRenderBackend;
class Scene;
}  // namespace eng

// Headless selection screens: a 960 x 540 view, the null renderer and audio,
// an in-memory store, the shipped assets, a running scene, and list files
// written to a scratch folder.
class SelectionFixture : public ::testing::Test {
protected:
    SelectionFixture();
    ~SelectionFixture() override;
    void SetUp() override;
    void TearDown() override;

    void frames(int count);
    // A touch down and up at a GL point (origin bottom left).
    void tapAt(const eng::Vec2& glPoint);
    // GL point of the middle of a node.
    static eng::Vec2 centreOf(const eng::Node* node);
    // Writes `json` to a scratch folder on the search paths; answers the name.
    std::string writeList(const std::string& name, const std::string& json);
    int clickPlays() const;
    bool logged(const std::string& part) const;

    eng::Scene* scene = nullptr;
    std::vector<std::string> logs;

private:
    std::unique_ptr<eng::NullRenderBackend> _backend;
    eng::NullAudioBackend* _audio = nullptr;  // owned by the audio engine
    std::string _scratch;
};
