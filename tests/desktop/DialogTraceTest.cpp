// The --trace line of a dialog: "dialog <class>" once, when it is shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "desktop/Trace.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/dialogs/PauseGame.h"

namespace {

// The stream has just been written, so it is flushed and rewound first; otherwise reading would
// start at the end. Appending n bytes at a time copes with a short last chunk.
std::string readAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

TEST(DialogTrace, PrintsTheDialogClassOnceWhenShown) {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(eng::Size(960.f, 540.f)));
    auto backend = std::make_unique<eng::NullRenderBackend>();
    // The director gets a raw pointer while this test keeps ownership, so it is detached at the
    // end, before backend is destroyed.
    director->setRenderBackend(backend.get());
    eng::SettingsStore::getInstance()->resetForTests();
    eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::NullAudioBackend>());
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    CommonSettings::resetForTests();

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The inner block destroys the trace before its stream is read and closed.
        Trace trace(out);
        trace.install();
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        PauseGame* pause = PauseGame::create(true, 0, true);
        scene->addChild(pause, 10);
        // Two frames run with the dialog in place, so a line printed once per frame would appear
        // twice and fail the second search.
        director->mainLoop();
        director->mainLoop();
        trace.uninstall();
        // Uninstalled: a later dialog prints nothing.
        scene->addChild(PauseGame::create(false, 1, false), 11);
    }
    const std::string text = readAll(out);
    std::fclose(out);
    size_t first = text.find("dialog PauseGame\n");
    EXPECT_NE(first, std::string::npos) << text;
    // Searching from first + 1 finds a second copy, including one from the dialog added after
    // uninstall. If the first search failed, npos + 1 wraps to 0 and this check passes, leaving
    // just the one failure.
    EXPECT_EQ(text.find("dialog PauseGame\n", first + 1), std::string::npos) << text;

    // These singletons outlive the test, so their state is put back for whichever test runs next
    // in the same process.
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    director->setRenderBackend(nullptr);
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace
