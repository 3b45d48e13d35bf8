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

// A built scene's tree goes a few list entries at a time, never in one
// frame; one that another section still reads is only let go of.
TEST_F(SectionScenesTest, ForgottenTreesAreFreedAFewEntriesAtATime) {
    std::string bodies;
    for (int i = 0; i < 40; ++i) bodies += std::string(i ? "," : "") + "{\"name\": \"b\"}";
    writeAsset("templates/big.json", "{\"body\": [" + bodies + "], \"image\": [{}, {}, {}], \"tag\": 1}");
    SectionScenes scenes({"templates/big.json", "templates/big.json"});
    const Json::Value& tree = scenes.scene(0);
    ASSERT_EQ(tree["body"].size(), 40u);
    EXPECT_FALSE(scenes.releaseForgotten(16)) << "nothing forgotten yet";

    scenes.forget(0);  // section 1 still reads the same tree
    EXPECT_FALSE(scenes.releaseForgotten(16));
    EXPECT_EQ(&scenes.scene(1), &tree);
    EXPECT_EQ(tree["body"].size(), 40u);

    scenes.forget(1);
    int frames = 0;
    while (scenes.releaseForgotten(16)) ++frames;
    // 40 bodies and 3 images at 16 a frame: three frames, the last one ends it.
    EXPECT_EQ(frames, 2);
    // Asked again, it is read afresh and whole.
    EXPECT_EQ(scenes.scene(1)["body"].size(), 40u);
}

// A file's sections share one plan, made from the tree; the plan outlives
// the trees, which go a little at a time once let go of.
TEST_F(SectionScenesTest, PlansAreSharedByAFilesSectionsAndOutliveTheTrees) {
    writeAsset("templates/a.json", R"({"body": [{"name": "first", "type": 0}]})");
    SectionScenes scenes({"templates/a.json", "templates/missing.json", "templates/a.json"});
    const RubeScenePlan& plan = scenes.plan(0);
    ASSERT_EQ(plan.bodies().size(), 1u);
    EXPECT_EQ(plan.bodies()[0].name, "first");
    EXPECT_EQ(&scenes.plan(2), &plan);
    EXPECT_TRUE(scenes.plan(1).bodies().empty());
    EXPECT_FALSE(scenes.error(1).empty());

    scenes.releaseTrees();
    writeAsset("templates/a.json", R"({"body": [{"name": "second", "type": 0}, {"type": 0}]})");
    EXPECT_EQ(&scenes.plan(2), &plan);
    EXPECT_EQ(plan.bodies()[0].name, "first");
    // Asked for again, the tree is read afresh.
    EXPECT_EQ(scenes.scene(0)["body"].size(), 2u);
    // The released tree (one body) goes in one call; the plan is not touched.
    EXPECT_FALSE(scenes.releaseForgotten(16));
    EXPECT_EQ(plan.bodies().size(), 1u);

    // Built and forgotten by both sections, the plan goes too.
    scenes.forget(0);
    scenes.forget(2);
    EXPECT_EQ(scenes.plan(0).bodies().size(), 2u);
}

}  // namespace
