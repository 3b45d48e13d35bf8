/*
 * Checks the names and lines that Trace writes, and where AssetsRoot looks for the assets
 * directory. The trace test captures output in memory, while the assets test builds a small
 * directory tree and asks for paths within it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/AssetsRoot.h"
#include "desktop/Trace.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace game_test {
// Nested twice, so className has to strip both the namespace and the enclosing struct.
struct Outer {
    struct InnerLayer {};
};
}  // namespace game_test

TEST(TraceTest, NamesAreTheRootLayersClassWithoutNamespaces) {
    EXPECT_EQ(Trace::className(typeid(eng::Scene)), "Scene");
    EXPECT_EQ(Trace::className(typeid(game_test::Outer::InnerLayer)), "InnerLayer");
    EXPECT_EQ(Trace::className(typeid(int)), "int");

    eng::Scene* scene = eng::Scene::create();
    EXPECT_EQ(Trace::sceneName(scene), "Scene");  // no child: the scene itself
    scene->addChild(eng::Layer::create());
    scene->addChild(eng::Scene::create());
    EXPECT_EQ(Trace::sceneName(scene), "Layer");
    // Releases the autoreleased scene; it must not be used below.
    eng::AutoreleasePool::getInstance().clear();

    char* text = nullptr;
    std::size_t size = 0;
    // The buffer is sure to be complete only after a flush or fclose, and the caller frees it.
    std::FILE* out = open_memstream(&text, &size);
    {
        Trace trace(out);
        trace.sceneChanged(nullptr);
        trace.notificationPosted("hero failed mission");
    }
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), "scene none\nnotify hero failed mission\n");
    std::free(text);
}

TEST(AssetsRootTest, EnvironmentFirstThenUpFromTheExecutable) {
    // The process id keeps parallel test runs apart.
    fs::path root = fs::temp_directory_path() / ("tavrox-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "repo/assets");
    fs::create_directories(root / "repo/build/desktop");
    fs::create_directories(root / "elsewhere");
    const std::string exe = (root / "repo/build/desktop/tavrox").string();
    const std::string assets = (root / "repo/assets").string();

    // The executable sits in repo/build/desktop, so the search climbs two directories to reach
    // repo/assets.
    EXPECT_EQ(AssetsRoot::find(nullptr, exe), assets);
    // An empty variable counts as unset.
    EXPECT_EQ(AssetsRoot::find("", exe), assets);
    EXPECT_EQ(AssetsRoot::find((root / "elsewhere").c_str(), exe), (root / "elsewhere").string());
    EXPECT_EQ(AssetsRoot::find((root / "missing").c_str(), exe), assets);  // logged, then the usual place
    EXPECT_EQ(AssetsRoot::find(nullptr, (root / "elsewhere/tavrox").string()), "");
    EXPECT_EQ(AssetsRoot::find(nullptr, ""), "");
    fs::remove_all(root);
}
