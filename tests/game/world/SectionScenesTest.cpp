#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/FileUtils.h"
#include "game/world/SectionScenes.h"
#include "WorldFixture.h"

namespace {

class SectionScenesTest : public WorldFixture {};

TEST_F(SectionScenesTest, EachFileIsReadOnceForAllItsSectionsUntilTheyAreBuilt) {
    writeAsset("templates/a.json", R"({"body": [], "tag": "first"})");
    writeAsset("templates/bad.json", R"({"body": [)");
    SectionScenes scenes({"templates/a.json", "templates/bad.json", "templates/a.json",
                          "templates/missing.json"});
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_EQ(scenes.scene(0)["tag"].asString(), "first");

    // Section 2 shares section 0's tree: rewriting the file changes nothing.
    const std::string path = eng::FileUtils::getInstance()->fullPathForFilename("templates/a.json");
    writeAsset("templates/a.json", R"({"body": [], "tag": "second"})");
    EXPECT_EQ(&scenes.scene(2), &scenes.scene(0));
    EXPECT_EQ(scenes.scene(2)["tag"].asString(), "first");

    // Broken and missing files give a null tree and a reason.
    for (std::size_t i : {1u, 3u}) {
        EXPECT_TRUE(scenes.scene(i).isNull()) << i;
        EXPECT_FALSE(scenes.error(i).empty()) << i;
    }

    // Once forgotten by both, the next ask reads the file again.
    scenes.forget(0);
    EXPECT_EQ(scenes.scene(2)["tag"].asString(), "first");
    scenes.forget(2);
    EXPECT_EQ(scenes.scene(2)["tag"].asString(), "second");
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
