// Hostile scene files: nothing aborts or hangs, each bad item is skipped and
// listed, the rest loads and steps.
#include "RubeTestFiles.h"
#include "rube/b2dJson.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One scene file and what must be left of it: the counts are of items built, and skipped is the
// full list of messages in the order they are reported.
struct CorpusCase {
    const char* file;
    int bodies;
    int fixtures;
    int joints;
    int images;
    std::vector<std::string> skipped;
};

// GoogleTest finds this by argument type and uses it to print the parameter, so a failure names
// the scene file instead of dumping the struct's bytes.
void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.file; }

// An item is dropped at the smallest level that works. In bodies.json a bad custom property costs
// just that property, and body 13 stays although three of its fixtures go. Bodies 1 to 12 are
// skipped whole, which leaves the 2 bodies expected. What hangs on a skipped body goes with it:
// joint 0 needs body 1 and image 0 needs body 2. A message must match word for word, so changing
// the loader's wording means changing this table.
const CorpusCase kCorpus[] = {
    {"corpus/polygons.json", 1, 1, 0, 0,
     {"body 0 (hull) fixture 1 (collinear): polygon has collinear points",
      "body 0 (hull) fixture 2 (nine): polygon has 9 points (3 to 8 allowed)",
      "body 0 (hull) fixture 3 (oversized): polygon vertices is 1e+07, outside [-1e+06, 1e+06]",
      "body 0 (hull) fixture 4 (welded): polygon has fewer than 3 distinct points",
      "body 0 (hull) fixture 5 (sliver): polygon has collinear points (no area)",
      "body 0 (hull) fixture 6 (point): polygon has 1 point (3 to 8 allowed)",
      "body 0 (hull) fixture 7 (flat circle): circle radius is not positive",
      "body 0 (hull) fixture 8 (huge circle): circle radius is 100000, outside [0, 10000]",
      "body 0 (hull) fixture 9 (dot edge): edge is shorter than 0.005 m"}},
    {"corpus/chains.json", 2, 2, 0, 0,
     {"body 0 (ground) fixture 1 (repeated): chain points 1 and 2 are closer than 0.005 m",
      "body 0 (ground) fixture 2 (lonely): chain has 1 point (at least 2)",
      "body 0 (ground) fixture 3 (closed twice): loop's closing edge is shorter than 0.005 m",
      "body 0 (ground) fixture 4 (thin loop): loop has 2 points (at least 3)",
      "body 0 (ground) fixture 5 (ragged): chain vertices is not a list of vectors",
      "body 0 (ground) fixture 6 (dot): edge is shorter than 0.005 m",
      "body 0 (ground) fixture 7 (nothing): has no shape"}},
    {"corpus/bodies.json", 2, 2, 0, 1,
     {"body 0 (good) custom property 0 (n): int value is not an integer",
      "body 0 (good) custom property 1 (z): has no value of a known type",
      "body 0 (good) custom property 2: has no name",
      "body 1 (nan): position is not finite",
      "body 2 (inf): angle is not finite",
      "body 3 (word): position is not a vector",
      "body 4 (objectFixtures): fixture is not an array",
      "body 5: name is not a string",
      "body 6 (damped): linearDamping is -0.5, outside [0, 1e+06]",
      "body 7 (antimatter): massData-mass is -2, outside [0, 1e+15]",
      "body 8 (spinless): rotational inertia about the centre of mass is not positive",
      "body 9 (seventh): type is 7, outside [0, 2]",
      "body 10 (yes): awake is not a boolean",
      "body 11: not an object",
      // Box2D would assert on this one: a tiny circle 1 km from its body.
      "body 12 (far): rotational inertia about the centre of mass is not positive",
      "body 13 (mixed) fixture 0 (negative): density is -1, outside [0, 1e+06]",
      "body 13 (mixed) fixture 1 (high): friction is not a number",
      "body 13 (mixed) fixture 2 (mask): filter-maskBits is 70000, outside [0, 65535]",
      "joint 0 (orphan): bodyA (body 1) was skipped",
      "image 0 (lost): its body (body 2) was skipped"}},
    {"corpus/joints.json", 3, 2, 5, 0,
     {"joint 0 (self): bodyA and bodyB are the same body",
      "joint 1 (far): bodyB index 99 is out of range (3 bodies)",
      "joint 2 (unknown): unknown joint type \"spring\"",
      "joint 3 (backwards): lowerLimit is above upperLimit",
      "joint 4 (stuck): pulley ratio is not positive",
      "joint 12 (nan spring): frequency is not finite",
      "joint 13 (quoted): bodyA is not an integer",
      "joint 15 (pointless): localAxisA has no direction",
      "joint 16 (weak): maxMotorTorque is -5, outside [0, 1e+15]",
      "joint 17 (limp): maxForce is -1, outside [0, 1e+15]",
      // Gears come last, over the joints that were built.
      "joint 5 (ghost gear): joint1 (joint 7) was skipped",
      "joint 6 (weld gear): joint1 (joint 8) is not a revolute or prismatic joint",
      "joint 7 (zero gear): gear ratio is 0",
      "joint 14 (gear on skipped): joint1 (joint 3) was skipped",
      "joint 19 (gear on ground): joint1 (joint 18) moves no dynamic body"}},
    {"corpus/world-types.json", 0, 0, 0, 0,
     {"world setting: gravity is not a vector (default used)", "world: body is not an array",
      "world: joint is not an array", "world: image is not an array",
      "world: customProperties is not an array"}},
    // Lists end at their first null.
    {"corpus/nulls.json", 1, 1, 0, 0, {}},
};

// Runs its test once for each row of kCorpus.
class MalformedCorpus : public ::testing::TestWithParam<CorpusCase> {};

// Loads one file and checks the result from three sides: the messages, the counts kept by the
// loader and by the world, and whether the world can be stepped.
TEST_P(MalformedCorpus, SkipsTheBadItemsAndKeepsTheRest) {
    const CorpusCase& c = GetParam();
    const std::string text = RubeTestFiles::read(c.file);
    // Stops at a file that could not be read; an empty text would otherwise show up as a parse
    // error and hide the cause.
    ASSERT_FALSE(text.empty()) << c.file;
    b2dJson json;
    std::string error;
    // The caller owns the returned world. Declared after json, it is destroyed before it.
    std::unique_ptr<b2World> world(json.readFromString(text, error));
    ASSERT_TRUE(world) << error;
    // Compares whole vectors, so the number, order and text of the messages all count.
    EXPECT_EQ(c.skipped, json.getSkipped());

    std::vector<b2Body*> bodies;
    std::vector<b2Fixture*> fixtures;
    std::vector<b2Joint*> joints;
    std::vector<b2dJsonImage*> images;
    EXPECT_EQ(c.bodies, json.getAllBodies(bodies));
    EXPECT_EQ(c.fixtures, json.getAllFixtures(fixtures));
    EXPECT_EQ(c.joints, json.getAllJoints(joints));
    EXPECT_EQ(c.images, json.getAllImages(images));
    // The loader's lists and the world are counted separately, so an item reported as skipped but
    // left in the world is noticed. Box2D keeps no world-wide fixture count and knows nothing of
    // images, so those two are checked through the loader alone.
    EXPECT_EQ(c.bodies, world->GetBodyCount());
    EXPECT_EQ(c.joints, world->GetJointCount());
    // A world can have the right counts and still hold values that break the solver, so it is also
    // stepped.
    EXPECT_TRUE(RubeTestFiles::stepsCleanly(*world));
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedCorpus, ::testing::ValuesIn(kCorpus));

// Text that gives no scene at all must yield a null world and a message, unlike the corpus files
// above, where a world comes back and the bad items are listed.
TEST(MalformedText, TextThatIsNoSceneGivesNullAndAMessage) {
    const std::string full = RubeTestFiles::read("scenes/full-decimal.json");
    ASSERT_FALSE(full.empty());
    struct TextCase {
        const char* what;
        std::string text;
    };
    // The two texts with 100000 open brackets would exhaust the stack of a parser that recursed
    // without a limit. The list closed after 100 levels is well-formed JSON, so it cannot be
    // refused for its syntax. The binary text gives its length of 7, because the zero byte inside
    // would otherwise end the string after 4 characters.
    const TextCase cases[] = {
        {"empty", ""},
        {"truncated", full.substr(0, full.size() / 2)},
        {"root is a list", "[{\"body\": []}]"},
        {"root is a number", "42"},
        {"deep lists", std::string(100000, '[')},
        {"deep objects", "{\"body\": [" + std::string(100000, '[') },
        {"deep and closed", std::string(100, '[') + std::string(100, ']')},
        {"binary", std::string("\x7f\x45\x4c\x46\x00\x01\xff", 7)},
    };
    // A new loader and error string for each case, so no message is carried over from the case
    // before.
    for (const TextCase& c : cases) {
        b2dJson json;
        std::string error;
        std::unique_ptr<b2World> world(json.readFromString(c.text, error));
        EXPECT_EQ(nullptr, world) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // The message has to fit on one line of the log, even when the parser's own report has
        // several.
        EXPECT_EQ(std::string::npos, error.find('\n')) << c.what << ": one log line";
    }
}

// Having no lists is not an error: a bare object loads with nothing skipped and with the default
// gravity of -10.
TEST(MalformedText, EmptySceneIsAnEmptyWorld) {
    b2dJson json;
    std::string error;
    std::unique_ptr<b2World> world(json.readFromString("{}", error));
    ASSERT_TRUE(world) << error;
    EXPECT_EQ(0, world->GetBodyCount());
    EXPECT_FLOAT_EQ(-10.0f, world->GetGravity().y);
    EXPECT_TRUE(json.getSkipped().empty());
}

// The text breaks off inside the body list. The caller's world, here on the stack, must get no
// bodies from it, and null is returned instead of its address.
TEST(MalformedText, ExistingWorldIsLeftAloneWhenTheTextDoesNotParse) {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2dJson json;
    std::string error;
    EXPECT_EQ(nullptr, json.readFromString("{\"body\": [", error, &world));
    EXPECT_EQ(0, world.GetBodyCount());
}

}  // namespace
