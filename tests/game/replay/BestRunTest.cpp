/*
 * Checks how a recorded run is encoded, compared and kept on disk. sampleRun builds runs whose
 * frame count, time, controls and poses agree with each other, and the tests vary only whether it
 * finished, its frames and its distance. The first group works on bytes in memory: a run must
 * survive encode and decode, and damaged input must be refused with a fitting reason. The store
 * group opens the settings store on a temporary folder, where BestRunStore then keeps its files,
 * and checks which runs replace which and what is left in the folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "game/replay/BestRun.h"
#include "game/replay/BestRunStore.h"
#include "game/replay/RunInput.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

BestRun sampleRun(bool finished, uint32_t frames, int distance) {
    BestRun run;
    run.terrain = "meadow";
    run.levelIndex = 2;
    run.heroId = "motoxg";
    run.contentVersion = 0xC0FFEEu;
    run.finished = finished;
    run.crashed = !finished;
    run.distance = distance;
    run.time = float(frames) / 60.f;
    run.coins = 120;
    run.pickups = 12;
    run.bonuses = 40;
    run.frames = frames;
    RunInput input;
    RiderControls c;
    c.accelerate = true;
    for (uint32_t i = 0; i < frames; ++i) {
        // The lean holds for 7 frames and climbs from -4 to 4: frames 0 to 6 give -4, frames 56 to
        // 62 give 4, and frame 63 starts again at -4.
        c.lean = static_cast<int8_t>((i / 7) % 9 - 4);
        input.append(c);
    }
    run.input = input.encoded();
    run.poses.begin(3, 4);
    PoseTrack::Part parts[3] = {{10.f, 20.f, 5.f}, {-4.f, 8.f, 350.f}, {0.f, 0.f, 90.f}};
    // Poses are sparser than controls: one sample for every kFramesPerSample frames, starting with
    // frame 0.
    for (uint32_t i = 0; i < frames; i += PoseTrack::kFramesPerSample) run.poses.add(float(i), 1.f, parts);
    return run;
}

// The last four bytes hold the checksum of everything before them, lowest byte first. The input
// needs at least those four bytes, because size() - 4 would wrap around on anything shorter.
std::vector<uint8_t> withCrc(std::vector<uint8_t> bytes) {
    const uint32_t crc = BestRun::crc32(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = uint8_t(crc >> (8 * i));
    return bytes;
}

}  // namespace

TEST(BestRun, EncodedRunReadsBackWhole) {
    const BestRun run = sampleRun(true, 200, 3275);
    BestRun back;
    std::string error;
    ASSERT_TRUE(BestRun::decode(run.encode(), back, error)) << error;
    EXPECT_EQ(back.terrain, "meadow");
    EXPECT_EQ(back.levelIndex, 2);
    EXPECT_EQ(back.heroId, "motoxg");
    EXPECT_EQ(back.contentVersion, 0xC0FFEEu);
    EXPECT_TRUE(back.finished);
    EXPECT_FALSE(back.crashed);
    EXPECT_EQ(back.distance, 3275);
    EXPECT_EQ(back.frames, 200u);
    EXPECT_EQ(back.input, run.input);
    EXPECT_EQ(back.poses.bytes(), run.poses.bytes());
    EXPECT_EQ(back.poses.partCount(), 3);
}

TEST(BestRun, FilesThatAreNotWholeRunsSayWhy) {
    const std::vector<uint8_t> good = sampleRun(false, 90, 400).encode();
    std::vector<uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    // The checksum is left as it was, so one changed bit is enough to make it disagree.
    flipped[good.size() / 2] ^= 0x40;
    std::vector<uint8_t> newer = good;
    // Byte 4 follows the four-byte tag and belongs to the format number. The checksum is not
    // redone here, yet the format message is expected, so decode has to look at the format before
    // the checksum.
    newer[4] = 9;
    std::vector<uint8_t> noise(5000);
    uint32_t x = 12345;
    // A fixed start value makes the noise the same on each run; the unsigned arithmetic wraps on
    // overflow, and the top byte of each step is used.
    for (uint8_t& b : noise) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    // One byte over the limit and all zeros, so it has no tag either. Expecting the size message
    // means that the size is checked before the tag.
    std::vector<uint8_t> huge(BestRun::kMaxFileBytes + 1, 0);
    // Whole and checksummed, but its controls hold fewer frames than it says.
    std::vector<uint8_t> lying = good;
    // The sum is 53. The two 6s match the lengths of "meadow" and "motoxg", so a sample with names
    // of other lengths, or a change in the field order, needs a new offset.
    const std::size_t framesAt = 4 + 2 + 4 + 1 + 1 + 6 + 4 + 4 + 1 + 6 + 20;
    // This turns 90 into 91 in the lowest byte, with no carry into the next one.
    lying[framesAt] = uint8_t(lying[framesAt] + 1);
    // With a matching checksum the run gets past the damage check and is refused only when its
    // controls are compared with the frame count.
    lying = withCrc(lying);
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        const char* says;
    } cases[] = {
        {"truncated", truncated, "cut short"},
        {"a flipped bit", flipped, "damaged"},
        {"a newer format", newer, "format 9"},
        {"random bytes", noise, "not a Quorvel run"},
        {"oversized", huge, "larger than a run can be"},
        {"controls that do not match the frames", lying, "stop at frame 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BestRun out;
        std::string error;
        EXPECT_FALSE(BestRun::decode(c.bytes, out, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A finish of 100 beats an unfinished 5000. Between finishes the faster one wins; between
// unfinished runs only distance counts, so 501 in 900 frames would beat 500 in 60. Equal runs do
// not beat each other, and neither does an equal distance reached in fewer frames.
TEST(BestRun, FinishesBeatDistancesAndFasterFinishesBeatSlower) {
    struct Case {
        BestRun a, b;
        bool aBeatsB;
    } cases[] = {
        {sampleRun(true, 900, 100), sampleRun(false, 60, 5000), true},
        {sampleRun(false, 60, 5000), sampleRun(true, 900, 100), false},
        {sampleRun(true, 800, 100), sampleRun(true, 900, 100), true},
        {sampleRun(true, 900, 100), sampleRun(true, 900, 100), false},
        {sampleRun(false, 60, 501), sampleRun(false, 900, 500), true},
        {sampleRun(false, 900, 500), sampleRun(false, 60, 500), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.beats(c.b), c.aBeatsB);
}

// The store is given no path of its own; it depends on the settings store that SetUp opens on the
// temporary folder.
class BestRunStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(eng::SettingsStore::getInstance()->open(tmp.path().string())); }
    void TearDown() override { eng::SettingsStore::getInstance()->resetForTests(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(tmp.path()))
            if (e.path().filename().string() != "settings.json") out.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    testsupport::TempDir tmp{"tavrox-runs"};
    BestRunStore store;
};

TEST_F(BestRunStoreTest, KeepsABetterRunAndRefusesAWorseOne) {
    BestRun kept;
    EXPECT_EQ(store.load("meadow-2", 0xC0FFEEu, kept), BestRunStore::Found::Nothing);
    EXPECT_TRUE(store.offer("meadow-2", sampleRun(false, 300, 900)));
    EXPECT_TRUE(store.offer("meadow-2", sampleRun(true, 1200, 3000)));
    // Slower than the kept finish, 1300 frames against 1200. The next offer fails because it did
    // not finish at all.
    EXPECT_FALSE(store.offer("meadow-2", sampleRun(true, 1300, 3000)));
    EXPECT_FALSE(store.offer("meadow-2", sampleRun(false, 300, 2900)));
    ASSERT_EQ(store.load("meadow-2", 0xC0FFEEu, kept), BestRunStore::Found::Run);
    EXPECT_TRUE(kept.finished);
    EXPECT_EQ(kept.frames, 1200u);
    EXPECT_EQ(names(), (std::vector<std::string>{"run-meadow-2.qvrun"}));
}

TEST_F(BestRunStoreTest, ARunOfAnotherVersionIsNotRacedAndGivesWay) {
    ASSERT_TRUE(store.offer("meadow-2", sampleRun(true, 600, 3000)));
    BestRun kept;
    EXPECT_EQ(store.load("meadow-2", 0xBADu, kept), BestRunStore::Found::OtherVersion);
    BestRun slower = sampleRun(true, 900, 3000);
    slower.contentVersion = 0xBADu;
    // Within one version 900 frames would lose to 600. The kept run has another content version,
    // so it gives way without a comparison of times.
    EXPECT_TRUE(store.offer("meadow-2", slower));
    EXPECT_EQ(store.load("meadow-2", 0xBADu, kept), BestRunStore::Found::Run);
}

TEST_F(BestRunStoreTest, ADamagedFileIsMovedAsideAndReplaced) {
    // The tag and format number are in order, but the data ends one byte later, far short of a
    // run.
    tmp.writeBytes(BestRunStore::fileName("meadow-2"), {'Q', 'V', 'R', 'N', 1, 0, 7});
    BestRun kept;
    EXPECT_EQ(store.load("meadow-2", 0xC0FFEEu, kept), BestRunStore::Found::SetAside);
    std::vector<std::string> after = names();
    // A single file means that the damaged one was renamed and not copied. Its suffix varies, so
    // only the start of the name is compared.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].rfind("run-meadow-2.qvrun.damaged-", 0), 0u) << after[0];
    EXPECT_TRUE(store.offer("meadow-2", sampleRun(false, 100, 10)));
    EXPECT_EQ(store.load("meadow-2", 0xC0FFEEu, kept), BestRunStore::Found::Run);
}

TEST_F(BestRunStoreTest, AFailedWriteKeepsTheOldRun) {
    ASSERT_TRUE(store.offer("meadow-2", sampleRun(false, 100, 10)));
    eng::SettingsFileOps ops = eng::SettingsFileOps::posix();
    // The failure is injected at fsync. The offered run is a finish and would win on merit, so
    // only the failed write can make offer return false.
    ops.fsync = [](int) { return -1; };
    store.setFileOps(ops);
    EXPECT_FALSE(store.offer("meadow-2", sampleRun(true, 100, 10)));
    store.setFileOps(eng::SettingsFileOps::posix());
    BestRun kept;
    ASSERT_EQ(store.load("meadow-2", 0xC0FFEEu, kept), BestRunStore::Found::Run);
    EXPECT_FALSE(kept.finished);
    // No partly written file may stay behind next to the old run.
    EXPECT_EQ(names(), (std::vector<std::string>{"run-meadow-2.qvrun"}));
}

TEST_F(BestRunStoreTest, NothingIsKeptWithoutASettingsFolder) {
    // This closes the settings folder that SetUp opened, which leaves the store nowhere to write.
    eng::SettingsStore::getInstance()->resetForTests();
    EXPECT_FALSE(store.offer("meadow-2", sampleRun(true, 100, 10)));
    EXPECT_EQ(names(), std::vector<std::string>{});
}
