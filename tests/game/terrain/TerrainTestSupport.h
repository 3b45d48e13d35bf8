#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "tests/support/TempDir.h"

namespace eng {
class NullAudioBackend;
}

namespace terraintest {

// A headless engine (view of the given size, null audio, in-memory store)
// whose files come from a fresh temporary folder; all undone on destruction.
class Environment {
public:
    explicit Environment(float width = 960.0f, float height = 540.0f);
    ~Environment();

    void writeText(const std::string& name, const std::string& text) const;
    // A w x h opaque picture.
    void writePng(const std::string& name, int w, int h) const;
    // RGBA rows top-down.
    void writePixels(const std::string& name, const std::vector<uint8_t>& rgba, int w, int h) const;

    const std::vector<std::string>& logLines() const { return _log; }
    int logCount(const std::string& needle) const;

private:
    testsupport::TempDir _tmp{"terrain-test"};
    std::filesystem::path _root;
    std::vector<std::string> _log;
};

// A section scene: a "terrain" body at `position` whose chain is `points`
// (metres, body frame), with the fixture settings given, and an entry sensor.
std::string sectionScene(const std::vector<b2Vec2>& points, float friction = 0.5f,
                         b2Vec2 position = b2Vec2(0.0f, 0.0f), float restitution = 0.0f);

}  // namespace terraintest
