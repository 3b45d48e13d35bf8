// Kept runs raced again through the binary: the same result line, and a
// clear word for a file that cannot be raced.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/HostOptions.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::shellQuote;

// Looks for a single level template in the source tree. TAVROX_SOURCE_DIR is joined to the rest as
// adjacent string literals, so the macro has to expand to a quoted path.
bool haveRaceContent() {
    return fs::exists(TAVROX_SOURCE_DIR "/assets/templates/levels/finish_00.json");
}

// Takes the first match up to the end of its line, so other output around it does no harm. With no
// match it returns an empty string, which the tests below read as "no race took place".
std::string resultLine(const std::string& out) {
    static const std::regex line(R"(race-result [^\n]*)");
    std::smatch m;
    return std::regex_search(out, m, line) ? m.str() : std::string();
}

class ReplayHostTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at once and the test body is then not run, so the home
    // directory is made only when there is something to race.
    void SetUp() override {
        if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
        fs::create_directories(dir / "home");
    }

    // Runs the binary through the shell and hands back its exit code, or -1 when the shell itself
    // did not exit normally. Both output files are read back before returning, so out and err
    // describe the latest run; copy what you need before calling again.
    int run(const std::vector<std::string>& args, bool underXvfb = false, const std::string& env = "") {
        // HOME points into the temp directory and XDG_DATA_HOME is emptied, so a data path derived
        // from either does not reach the real user's files. SDL's dummy audio driver needs no
        // sound device.
        std::string cmd = "env HOME=" + shellQuote((dir / "home").string()) + " XDG_DATA_HOME= SDL_AUDIODRIVER=dummy ";
        // Goes in unquoted, because the leading env command must see it as one more NAME=value
        // word, ahead of the program name. Shell characters in it would take effect.
        if (!env.empty()) cmd += env + " ";
        // The -a option lets xvfb-run pick a free display number, so tests running side by side do
        // not fight over one.
        if (underXvfb) cmd += "xvfb-run -a -s '-screen 0 1280x720x24' ";
        cmd += shellQuote(TAVROX_EXE);
        for (const auto& a : args) cmd += " " + shellQuote(a);
        // A single > empties the files each time, so text from an earlier run cannot satisfy a
        // later check.
        cmd += " >" + shellQuote((dir / "out.txt").string()) + " 2>" + shellQuote((dir / "err.txt").string());
        int status = std::system(cmd.c_str());
        out = readFile(dir / "out.txt");
        err = readFile(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Binary mode keeps the bytes exactly as given. The unnamed stream closes at the end of its
    // statement, so the file is complete on disk before a run opens it. A repeated name overwrites
    // the old file.
    std::string file(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string data() const { return (dir / "data").string(); }
    // Must match the name the host gives a kept run: level 6 in the forest is
    // data/run-forest-6.qvrun.
    std::string kept(int level, const std::string& terrain = "meadow") const {
        return (dir / "data" / ("run-" + terrain + "-" + std::to_string(level) + ".qvrun")).string();
    }
    // If the line has no newline, find gives npos and substr clamps the huge count to the end of
    // the text.
    std::string levelLine() const {
        const std::size_t at = out.find("race-level ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    }

    // Has to stay above dir: members are initialised in the order they are declared, and dir reads
    // tmp.path().
    testsupport::TempDir tmp{"tavrox-replay"};
    const fs::path dir = tmp.path();
    std::string out, err;
};

}  // namespace

// Each case races once, which leaves a kept file, then races that file alone and compares the two
// result lines as text.
TEST_F(ReplayHostTest, AKeptRunRacesToTheSameResultLine) {
    struct Case {
        std::string terrain;
        int level;
        // The word "assist" is a marker as well, not a script. Any other text is written to a file
        // and passed with --input.
        std::string input;  // "" = the autopilot
        const char* ends;   // "finished" or "crashed"
    } cases[] = {
        {"meadow", 0, "", "finished=1"},
        {"meadow", 2, "", "finished=1"},
        {"meadow", 1, "5 key-down right\n30 key-down down\n", "crashed=1"},
        {"meadow", 1, "5 key-down right\n200 key-down up\n230 key-up up\n400 key-down left\n430 key-up left\n",
         "crashed=1"},
        {"forest", 6, "", "finished=1"},  // a generated level (of launch seed 1: a known track)
        {"glacier", 2, "assist", "finished=1"},  // the careless rider with assist
        // Paused by the back key and resumed by it: the pause is no part of the run.
        {"meadow", 1, "5 key-down right\n100 key back\n200 key back\n260 key-down down\n", "crashed=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terrain + " " + std::to_string(c.level) + (c.input.empty() ? " autopilot" : " script"));
        // Three cases race meadow level 1 and so share one kept file name. Without this, a file
        // left by an earlier case could pass for the new one.
        fs::remove_all(dir / "data");
        std::vector<std::string> args = {"--headless", "--race", "--frames", "9000", "--data-dir", data(),
                                         "--terrain", c.terrain, "--level", std::to_string(c.level),
                                         "--seed", "1"};
        if (c.input.empty()) {
            args.push_back("--autopilot");
        } else if (c.input == "assist") {
            for (const char* a : {"--autopilot", "--rider", "careless", "--assist", "on"}) args.push_back(a);
        } else {
            args.push_back("--input");
            args.push_back(file("input.txt", c.input));
        }
        // An ASSERT leaves the whole test, so the cases after a failed one are not tried.
        ASSERT_EQ(run(args), 0) << err;
        // Copied now because the replay below overwrites out.
        const std::string raced = resultLine(out);
        ASSERT_NE(raced.find(c.ends), std::string::npos) << out;
        ASSERT_TRUE(fs::exists(kept(c.level, c.terrain))) << err;
        const std::string settings = readFile(dir / "data" / "settings.json");

        // Terrain, level and rider are not repeated here: the file must supply them, and the flags
        // are refused next to --replay.
        ASSERT_EQ(run({"--headless", "--replay", kept(c.level, c.terrain)}), 0) << err;
        EXPECT_EQ(resultLine(out), raced);
        EXPECT_EQ(err.find("did not come out"), std::string::npos) << err;
        // A replay leaves the player's progress alone.
        EXPECT_EQ(readFile(dir / "data" / "settings.json"), settings);
    }
}

TEST_F(ReplayHostTest, ARunRacedInAWindowComesOutTheSame) {
    // The shell's command -v fails when the tool is not installed; the test is then skipped
    // instead of failing.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // A short race: a window runs at the display's pace.
    const std::string input = file("input.txt", "5 key-down right\n30 key-down down\n");
    // Raced headless and replayed in a window, so the comparison spans both ways of running. No
    // terrain is given, and kept(1) looks for run-meadow-1.qvrun, so meadow has to be the default.
    ASSERT_EQ(run({"--headless", "--race", "--level", "1", "--input", input, "--frames", "9000", "--data-dir", data()}),
              0)
        << err;
    const std::string raced = resultLine(out);
    ASSERT_NE(raced.find("crashed=1"), std::string::npos) << out;
    // llvmpipe, whatever driver the suite picked: softpipe under the
    // sanitizers draws these 800 frames in minutes, llvmpipe in seconds, and
    // the driver has no say in the race.
    ASSERT_EQ(run({"--replay", kept(1), "--window", "640x360"}, true, "GALLIUM_DRIVER=llvmpipe"), 0) << err;
    EXPECT_EQ(resultLine(out), raced);
}

// A good run is made first and then damaged, so the truncated case begins with genuine bytes. That
// is why it is told apart from a file that was never a run.
TEST_F(ReplayHostTest, FilesThatCannotBeRacedSaySoAndExitTwo) {
    ASSERT_EQ(run({"--headless", "--race", "--autopilot", "--frames", "9000", "--data-dir", data()}), 0) << err;
    const std::string good = readFile(kept(0));
    // Guarantees at least 33 bytes in the truncated case (101 / 3), and stops here if no run was
    // kept and readFile came back with nothing useful.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 3), "cut short"},
        {"random bytes", std::string(3000, '\x5a'), "not a Quorvel run"},
        {"empty", "", "not a Quorvel run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT, not ASSERT, so each kind of bad file is reported even when an earlier one fails.
        EXPECT_EQ(run({"--headless", "--replay", file("bad.qvrun", c.bytes)}), 2);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_TRUE(resultLine(out).empty()) << out;
    }
    EXPECT_EQ(run({"--headless", "--replay", (dir / "missing.qvrun").string()}), 2);
    EXPECT_NE(err.find("missing.qvrun"), std::string::npos) << err;
    // This file is good; the exit code 2 comes from the clash with --autopilot.
    EXPECT_EQ(run({"--headless", "--replay", kept(0), "--autopilot"}), 2);
}

// A version mismatch is a warning, not a refusal: the run is still raced and exits 0. XOR with a
// non-zero value is sure to change the byte, whatever version it held.
TEST_F(ReplayHostTest, ARunOfAnotherVersionSaysSo) {
    ASSERT_EQ(run({"--headless", "--race", "--autopilot", "--frames", "9000", "--data-dir", data()}), 0) << err;
    std::string bytes = readFile(kept(0));
    ASSERT_GT(bytes.size(), 100u);
    // Another content version (bytes 6..9), checksum made good again.
    bytes[6] = char(bytes[6] ^ 0x5A);
    // Standard CRC-32, bit by bit with the reflected polynomial, starting from all ones and
    // inverted at the end. Without a matching checksum the altered byte could be taken for damage.
    uint32_t crc = 0xFFFFFFFFu;
    // The last four bytes hold the checksum and are left out of it: in a file of 104 bytes, i runs
    // from 0 to 99.
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
        crc ^= uint8_t(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    // Stored low byte first: a checksum of 0x11223344 is written as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = char(uint8_t(crc >> (8 * i)));
    ASSERT_EQ(run({"--headless", "--replay", file("old.qvrun", bytes)}), 0) << err;
    EXPECT_NE(err.find("another version"), std::string::npos) << err;
    // Only the presence of a result is checked, since other content may bring another outcome.
    EXPECT_FALSE(resultLine(out).empty());
}

// A random level is drawn afresh each launch, but once a run of it is kept,
// that run's track comes back, so its ghost can be raced.
TEST_F(ReplayHostTest, AKeptRunBringsItsRandomTrackBack) {
    // There is no --seed here on purpose: the choice of track is left to the host, which is what
    // this test watches.
    const std::vector<std::string> race = {"--headless", "--race", "--terrain", "forest", "--level", "6",
                                           "--data-dir", data()};
    // Copies the shared flags before adding to them, so race stays the same for every launch.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = race;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // One frame is enough to print the level line but not to finish a race, so no run is kept and
    // the next launch is free to draw again.
    ASSERT_EQ(run(with({"--frames", "1"})), 0) << err;
    const std::string unkept = levelLine();
    ASSERT_NE(unkept.find("seed="), std::string::npos) << out;
    ASSERT_EQ(run(with({"--frames", "1"})), 0) << err;
    EXPECT_NE(levelLine(), unkept);  // nothing kept: a new track each launch

    ASSERT_EQ(run(with({"--autopilot", "--frames", "9000"})), 0) << err;
    const std::string raced = levelLine();
    ASSERT_TRUE(fs::exists(kept(6, "forest"))) << err;
    // Two launches, to show that opening the level briefly does not lose the kept track.
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(run(with({"--frames", "1"})), 0) << err;
        EXPECT_EQ(levelLine(), raced);
    }
}

TEST(ReplayFlags, ReplayAndAssistParseAndRefuseWhatClashes) {
    // Takes args by value so the program name can go in front, where argv[0] belongs. argv points
    // into those strings, so args must not change once the loop has filled it. The error is copied
    // out before cl goes away.
    auto parse = [](std::vector<std::string> args, HostOptions& o, std::string& error) {
        args.insert(args.begin(), "tavrox");
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        CommandLine cl;
        const bool ok = cl.parse(int(argv.size()), argv.data(), o);
        error = cl.error();
        return ok;
    };
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--replay", "run.qvrun", "--headless"}, o, error)) << error;
    EXPECT_EQ(o.replayFile, "run.qvrun");
    // --replay turns racing on by itself; --race was not given.
    EXPECT_TRUE(o.race);
    // A fresh set of options, so values from the previous parse cannot make the next checks pass.
    o = HostOptions();
    ASSERT_TRUE(parse({"--race", "--assist", "on"}, o, error)) << error;
    EXPECT_EQ(o.assist, 1);
    o = HostOptions();
    ASSERT_TRUE(parse({"--assist=off"}, o, error)) << error;
    EXPECT_EQ(o.assist, 0);
    struct Case {
        std::vector<std::string> args;
        // For a clash this is the flag that may not stand beside --replay, so the message must
        // name the offender.
        const char* mentions;
    } cases[] = {
        {{"--assist", "maybe"}, "on or off"},
        {{"--replay", "run.qvrun", "--level", "2"}, "--level"},
        {{"--replay", "run.qvrun", "--terrain", "forest"}, "--terrain"},
        {{"--replay", "run.qvrun", "--assist", "on"}, "--assist"},
        {{"--replay", "run.qvrun", "--autopilot"}, "--autopilot"},
        {{"--replay="}, "--replay"},
    };
    for (const Case& c : cases) {
        HostOptions bad;
        EXPECT_FALSE(parse(c.args, bad, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
