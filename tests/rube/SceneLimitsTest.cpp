// Scene files that a real level never comes near and a hostile one always
// does: too many items, items stacked in one spot, joints reaching far away,
// files too large, and floods of bad items. Each loads in bounded time and
// memory, keeps what fits and says what it left out in a few lines.
#include "RubeTestFiles.h"
#include "rube/RubeLimits.h"
#include "rube/RubeOverlapBudget.h"
#include "rube/b2dJson.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A box of 1 x 1 m around the body's origin, so at density 1 it weighs 1 kg.
const char* kBox = R"({"density": 1, "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}})";

// Puts commas between the copies but none at the end, so the result fits straight into a JSON
// array; n = 0 gives an empty string.
std::string repeated(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// The type numbers are Box2D's: 0 static, 1 kinematic, 2 dynamic. Bodies are asleep unless asked
// for, and leaving x alone puts them all at the same spot.
std::string bodyWith(const std::string& fixtures, int type = 2, int x = 0, bool awake = false) {
    return R"({"type": )" + std::to_string(type) + R"(, "awake": )" + (awake ? "true" : "false") +
           R"(, "position": {"x": )" + std::to_string(x) + R"(, "y": 2}, "fixture": [)" + fixtures + "]}";
}

// Bodies 2 m apart, so their shapes do not overlap.
std::string bodiesInARow(const std::string& fixtures, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + bodyWith(fixtures, 2, 2 * i);
    return out;
}

// Looks for a part of the text, so the tests don't depend on the full wording of a message.
bool anySkipped(const b2dJson& json, const std::string& words) {
    for (const std::string& s : json.getSkipped())
        if (s.find(words) != std::string::npos) return true;
    return false;
}

TEST(SceneLimits, CountsPerSceneAreCutAtTheirLimit) {
    const std::string box(kBox);
    // A long straight chain: only neighbouring edges overlap.
    std::string lineX, lineY;
    for (int i = 0; i < 3000; ++i) {
        lineX += std::string(i ? "," : "") + std::to_string(i);
        lineY += std::string(i ? "," : "") + "0";
    }
    const std::string line = R"({"chain": {"vertices": {"x": [)" + lineX + "], \"y\": [" + lineY + "]}}}";
    const std::string hinge = R"({"type": "revolute", "bodyA": 0, "bodyB": 1})";
    const std::string image = R"({"file": "a.png", "body": 0})";
    // The four numbers are what must be left after loading, and skipped is a piece of the message
    // that has to explain the rest.
    struct Case {
        const char* what;
        std::string scene;
        int bodies, fixtures, joints, images;
        const char* skipped;
    };
    // The numbers in the messages count from zero: "bodies from 256 on" means 0 to 255 stay and
    // the other 4744 of 5000 go. In the chain case the first 3000 vertices fit, and the second
    // chain, which would make 6000, is left out whole instead of being cut short.
    const Case cases[] = {
        {"identical fixtures on one body", "{\"body\": [" + bodyWith(repeated(box, 20000)) + "]}", 1,
         RubeLimits::kMaxFixturesPerBody, 0, 0, "per body"},
        {"bodies side by side", "{\"body\": [" + bodiesInARow(box, 5000) + "]}",
         RubeLimits::kMaxBodies, RubeLimits::kMaxBodies, 0, 0, "bodies from 256 on"},
        {"fixtures over all bodies",
         "{\"body\": [" + bodiesInARow(repeated(box, 40), 10) + "]}", 10,
         RubeLimits::kMaxFixtures, 0, 0, "per scene"},
        {"vertices of long chains",
         "{\"body\": [" + bodyWith(line + "," + line, 0) + "]}", 1, 1, 0, 0, "vertices per scene"},
        {"joints", "{\"body\": [" + bodyWith(box, 0) + "," + bodyWith(box) + "], \"joint\": [" + repeated(hinge, 2000) + "]}",
         2, 2, RubeLimits::kMaxJoints, 0, "joints from 512 on"},
        {"images", "{\"body\": [" + bodyWith(box) + "], \"image\": [" + repeated(image, 3000) + "]}", 1, 1, 0,
         RubeLimits::kMaxImages, "images from 1024 on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b2dJson json;
        std::string error;
        std::unique_ptr<b2World> world(json.readFromString(c.scene, error));
        // A fatal failure leaves the whole test, so the cases after a scene that doesn't load are
        // not run.
        ASSERT_TRUE(world) << error;
        std::vector<b2Body*> bodies;
        std::vector<b2Fixture*> fixtures;
        std::vector<b2Joint*> joints;
        std::vector<b2dJsonImage*> images;
        EXPECT_EQ(json.getAllBodies(bodies), c.bodies);
        EXPECT_EQ(json.getAllFixtures(fixtures), c.fixtures);
        EXPECT_EQ(json.getAllJoints(joints), c.joints);
        EXPECT_EQ(json.getAllImages(images), c.images);
        EXPECT_TRUE(anySkipped(json, c.skipped)) << (json.getSkipped().empty() ? "" : json.getSkipped()[0]);
        EXPECT_TRUE(RubeTestFiles::stepsCleanly(*world, 5));
    }
}

TEST(SceneLimits, ShapesPiledInOneSpotAreLeftOutPastTheirOverlaps) {
    // Awake bodies of stacked boxes, all in one spot, cost the square of
    // their contacts in every step; a chain folded over one edge costs the
    // square of its pieces in the broad phase.
    std::string zigzagX, zigzagY;
    // The x values alternate between 0 and 1, so all 2999 edges lie on the same metre.
    for (int i = 0; i < 3000; ++i) {
        zigzagX += std::string(i ? "," : "") + (i % 2 ? "1" : "0");
        zigzagY += std::string(i ? "," : "") + "0";
    }
    const std::string zigzag = R"({"chain": {"vertices": {"x": [)" + zigzagX + "], \"y\": [" + zigzagY + "]}}}";
    // Each body stays within the limit per body, so it is the overlaps that must cut the pile.
    // Boxes of one body don't collide with each other, but 4 bodies make 6 pairs, each with the
    // square of the boxes per body.
    const std::string pile = repeated(bodyWith(repeated(kBox, RubeLimits::kMaxFixturesPerBody), 2, 0, true), 4);
    const struct {
        const char* what;
        std::string scene;
    } cases[] = {
        {"awake bodies piled up", "{\"body\": [" + pile + "]}"},
        {"a chain folded on itself", "{\"body\": [" + bodyWith(zigzag, 0) + "," + bodyWith(kBox, 2, 0, true) + "]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        b2dJson json;
        std::string error;
        std::unique_ptr<b2World> world(json.readFromString(c.scene, error));
        ASSERT_TRUE(world) << error;
        EXPECT_TRUE(anySkipped(json, "overlap too many others"));
        EXPECT_TRUE(RubeTestFiles::stepsCleanly(*world, 5));
        // Box2D also counts contacts whose bounding boxes overlap without the shapes touching, so
        // this bounds the pairs it has to look at in a step.
        EXPECT_LE(world->GetContactCount(), RubeOverlapBudget::kMaxTouchingPairs);
    }
}

TEST(SceneLimits, AJointReachingFarFromItsBodiesIsSkipped) {
    // A bridge hinge 100 km out turns the solver to NaN within a second.
    const std::string scene = "{\"body\": [" + bodyWith(kBox, 0) + "," + bodyWith(kBox) + "], \"joint\": [" +
                              R"({"type": "revolute", "name": "far hinge", "bodyA": 0, "bodyB": 1, "anchorA": {"x": 100000, "y": 0}},)" +
                              R"({"type": "distance", "name": "long rope", "bodyA": 0, "bodyB": 1, "length": 50000},)" +
                              R"({"type": "revolute", "name": "near hinge", "bodyA": 0, "bodyB": 1, "anchorA": {"x": 10, "y": 0}}]})";
    b2dJson json;
    std::string error;
    std::unique_ptr<b2World> world(json.readFromString(scene, error));
    ASSERT_TRUE(world) << error;
    EXPECT_EQ(world->GetJointCount(), 1);
    EXPECT_TRUE(anySkipped(json, "joint 0 (far hinge): anchorA"));
    EXPECT_TRUE(anySkipped(json, "joint 1 (long rope): length"));
    // Two seconds instead of the usual one, to leave time for a bad joint to show.
    EXPECT_TRUE(RubeTestFiles::stepsCleanly(*world, 120));
}

TEST(SceneLimits, AFloodOfBadItemsIsSummedUpInAFewLines) {
    // Within the size limit, as many broken bodies as fit.
    const std::string scene = "{\"body\": [" + repeated("{\"type\": 9}", 200) + "], \"image\": [" +
                              repeated("{\"body\": 99}", 100000) + "]}";
    b2dJson json;
    std::string error;
    std::unique_ptr<b2World> world(json.readFromString(scene, error));
    ASSERT_TRUE(world) << error;
    // The list itself is bounded, however many items are bad, so a flood can't fill the memory
    // with messages.
    EXPECT_LE(json.getSkipped().size(), std::size_t(RubeLimits::kMaxSkippedKept + 1));
    const std::vector<std::string> summary = json.getSkippedSummary();
    ASSERT_EQ(summary.size(), std::size_t(RubeLimits::kMaxSkippedShown + 1));
    // The total is 200 + 1024 + 1 = 1225 less the lines shown. The images past the limit share one
    // line, so 100000 of them don't add 100000 to the count.
    EXPECT_EQ(summary.back(), "and " + std::to_string(200 + 1024 + 1 - RubeLimits::kMaxSkippedShown) + " more items")
        << "200 bodies, 1024 images and the line for the images past the limit";
}

TEST(SceneLimits, AFileLargerThanTheLimitIsRefusedUnread) {
    std::string scene = "{\"body\": []}";
    // Trailing spaces are valid JSON, so the size is the one reason to refuse this otherwise empty
    // scene.
    scene += std::string(RubeLimits::kMaxSceneBytes, ' ');
    b2dJson json;
    std::string error;
    EXPECT_EQ(json.readFromString(scene, error), nullptr);
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace
