/*
 * Sets up the throwaway engine state that terrain tests run in, and produces the section files
 * they load. The constructor resets process-wide singletons, captures the log and points file
 * lookup at a temporary folder; the write methods then fill that folder, with sectionScene
 * supplying JSON for writeText. Since the singletons are shared, two environments alive at once
 * would replace each other's log sink and search path.
 */
#include "tests/game/terrain/TerrainTestSupport.h"

#include <fstream>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"

namespace terraintest {

Environment::Environment(float width, float height) {
    _root = _tmp.path();
    // Installed before the resets, so that anything they log is kept too. The sink holds `this`,
    // which is why the destructor has to take it out again.
    eng::setLogSink([this](const std::string& line) { _log.push_back(line); });
    eng::Director::getInstance()->resetForTests();
    eng::SettingsStore::getInstance()->resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::NullAudioBackend>());
    eng::Director::getInstance()->setView(eng::HeadlessView::create(eng::Size{width, height}));
    CommonSettings::resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({_root.string()});
}

Environment::~Environment() {
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::Director::getInstance()->resetForTests();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    eng::AutoreleasePool::getInstance().clear();
    // Last, so that lines logged during the teardown still reach _log, a member that outlives this
    // body. Left in place, the sink would write to a destroyed object.
    eng::setLogSink(nullptr);
}

void Environment::writeText(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = _root / name;
    // A name may hold a folder, as "sections/s0.json" does, and ofstream does not create missing
    // folders.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

void Environment::writePng(const std::string& name, int w, int h) const {
    writePixels(name, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200), w, h);
}

void Environment::writePixels(const std::string& name, const std::vector<uint8_t>& rgba, int w,
                              int h) const {
    const std::filesystem::path p = _root / name;
    std::filesystem::create_directories(p.parent_path());
    eng::PngWriter::write(p.string(), rgba, w, h);
}

int Environment::logCount(const std::string& needle) const {
    int n = 0;
    // Adds one per matching line, however often the needle occurs in it.
    for (const auto& line : _log) n += line.find(needle) != std::string::npos;
    return n;
}

std::string sectionScene(const std::vector<b2Vec2>& points, float friction, b2Vec2 position,
                         float restitution) {
    std::ostringstream xs, ys;
    for (size_t i = 0; i < points.size(); ++i) {
        // The comma goes before each value but the first: (0,0), (10,2) give "0,10" and "0,2".
        xs << (i ? "," : "") << points[i].x;
        ys << (i ? "," : "") << points[i].y;
    }
    std::ostringstream s;
    s << R"({"gravity":{"x":0,"y":-9.8},"body":[)"
      << R"({"name":"enterSectionSensor","type":0,"position":0,"fixture":[)"
      << R"({"name":"sensor","sensor":true,"polygon":{"vertices":{"x":[0,1,1,0],"y":[0,0,8,8]}}}]},)"
      << R"({"name":"terrain","type":0,"position":{"x":)" << position.x << R"(,"y":)" << position.y
      << R"(},"fixture":[{"name":"ground","friction":)" << friction << R"(,"restitution":)"
      << restitution << R"(,"density":1,"filter-categoryBits":2,)"
      << R"("chain":{"vertices":{"x":[)" << xs.str() << R"(],"y":[)" << ys.str()
      << R"(]}}}]}],"image":[]})";
    return s.str();
}

}  // namespace terraintest
