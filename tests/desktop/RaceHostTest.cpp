// The host's race mode: its flags, and whole races run through the binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::shellQuote;

// Puts a program name in front, as a real argv has. The pointers in argv point into args, so args
// must not change after the loop. options is passed on as it is, so callers start with a fresh one
// when they check defaults.
bool parseArgs(std::vector<std::string> args, HostOptions& options, std::string& error) {
    args.insert(args.begin(), "tavrox");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    CommandLine cl;
    bool ok = cl.parse(int(argv.size()), argv.data(), options);
    error = cl.error();
    return ok;
}

// Two files stand for the whole set. Tests that need real level sections skip themselves when
// either is missing.
bool haveRaceContent() {
    return fs::exists(TAVROX_SOURCE_DIR "/assets/templates/terrains/rolling_hills.json") &&
           fs::exists(TAVROX_SOURCE_DIR "/assets/templates/levels/finish_00.json");
}

// The fields of a race-result line, or empty when there is none.
std::map<std::string, std::string> raceResult(const std::string& out) {
    static const std::regex line(
        R"(race-result finished=([01]) crashed=([01]) distance=([0-9.]+) finish=([0-9.]+) )"
        R"(coins=([0-9]+) bonuses=([0-9]+)/([0-9]+) time=([0-9.]+) frames=([0-9]+))");
    std::smatch m;
    std::map<std::string, std::string> f;
    // A search, not a full match, so the line may stand anywhere in the output.
    if (!std::regex_search(out, m, line)) return f;
    // The order must follow the groups in the pattern. "bonuses=2/5" fills two of them: picked is
    // 2 and total is 5.
    const char* names[] = {"finished", "crashed", "distance", "finish", "coins",
                           "picked",   "total",   "time",     "frames"};
    // m[0] is the whole match, so the fields start at m[1].
    for (int i = 0; i < 9; ++i) f[names[i]] = m[i + 1].str();
    return f;
}

class RaceHostTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "home"); }

    // Returns the exit code, or -1 after a signal, and leaves the output in out and err. Those are
    // replaced by the next run, so a test must check them before it calls run() again.
    int run(const std::vector<std::string>& args) {
        std::string cmd = "env HOME=" + shellQuote((dir / "home").string()) +
                          " XDG_DATA_HOME= SDL_AUDIODRIVER=dummy " + shellQuote(TAVROX_EXE);
        for (const auto& a : args) cmd += " " + shellQuote(a);
        cmd += " >" + shellQuote((dir / "out.txt").string()) + " 2>" + shellQuote((dir / "err.txt").string());
        int status = std::system(cmd.c_str());
        out = readFile(dir / "out.txt");
        err = readFile(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // One folder for the whole test, so settings stored by one run are there for the next.
    std::string data() const { return (dir / "data").string(); }

    testsupport::TempDir tmp{"tavrox-race"};
    // Taken from tmp, so it must stay below it.
    const fs::path dir = tmp.path();
    std::string out, err;
};

}  // namespace

TEST(RaceFlagsTest, RaceFlagsParseAndNeedRace) {
    HostOptions o;
    std::string error;
    // Covers both ways to give a value, as the next argument and after an equals sign.
    ASSERT_TRUE(parseArgs({"--race", "--autopilot", "--level", "12", "--terrain=forest"}, o, error))
        << error;
    EXPECT_TRUE(o.race);
    EXPECT_TRUE(o.autopilot);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.terrain, "forest");

    o = HostOptions();
    ASSERT_TRUE(parseArgs({"--race"}, o, error)) << error;
    EXPECT_FALSE(o.autopilot);
    EXPECT_FALSE(o.carelessRider);
    // -1 means that no level was asked for. It can't come from the command line, since "--level
    // -1" is refused further down.
    EXPECT_EQ(o.level, -1);
    EXPECT_TRUE(o.terrain.empty());

    o = HostOptions();
    ASSERT_TRUE(parseArgs({"--race", "--autopilot", "--rider", "careless"}, o, error)) << error;
    EXPECT_TRUE(o.carelessRider);
    // o is not reset here: it still says careless from the call before, so "careful" has to turn
    // the flag off again.
    ASSERT_TRUE(parseArgs({"--race", "--autopilot", "--rider", "careful"}, o, error)) << error;
    EXPECT_FALSE(o.carelessRider);

    // The first three are well formed and fail for want of --race, so the error must name that
    // flag. The rest have a value that is negative, not a number or empty, or give one to a flag
    // that takes none.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--level", "3"}, "--race"},
        {{"--terrain", "meadow"}, "--race"},
        {{"--ride", "bicycle"}, "--race"},
        {{"--race", "--level", "-1"}, "--level"},
        {{"--race", "--level", "x"}, "--level"},
        {{"--race", "--terrain="}, "--terrain"},
        {{"--race=1"}, "--race"},
    };
    for (const Case& c : cases) {
        HostOptions bad;
        EXPECT_FALSE(parseArgs(c.args, bad, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    EXPECT_NE(CommandLine().usage("tavrox").find("--autopilot"), std::string::npos);
}

TEST_F(RaceHostTest, FramesRunOutBeforeTheRaceEnds) {
    // Running out of frames is a normal end: the exit code is 0 and the result line is still
    // printed, with finished=0.
    ASSERT_EQ(run({"--headless", "--race", "--frames", "30", "--data-dir", data()}), 0) << err;
    auto r = raceResult(out);
    ASSERT_FALSE(r.empty()) << out;
    EXPECT_EQ(r["finished"], "0");
    EXPECT_EQ(r["crashed"], "0");
    EXPECT_EQ(r["frames"], "30");
    // A frame is a sixtieth of a second of race time, so 30 / 60 = 0.50.
    EXPECT_EQ(r["time"], "0.50");
    EXPECT_EQ(r["coins"], "0");
    // Scripts read stdout: the host bridge's calls (the advert request of a
    // new race) go to the log on stderr, never between the result lines.
    EXPECT_EQ(out.find("InterstitialAd"), std::string::npos) << out;
    EXPECT_NE(err.find("loadInterstitialAd"), std::string::npos) << err;
}

TEST_F(RaceHostTest, UnknownTerrainExitsTwoNamingIt) {
    EXPECT_EQ(run({"--headless", "--race", "--terrain", "moon", "--frames", "5", "--data-dir", data()}), 2);
    EXPECT_NE(err.find("moon"), std::string::npos) << err;
    // The message lists the terrains that do exist, and meadow is one of them.
    EXPECT_NE(err.find("meadow"), std::string::npos) << err;
    EXPECT_TRUE(raceResult(out).empty()) << out;
}

TEST_F(RaceHostTest, LevelAndTerrainAreStoredAndRaced) {
    ASSERT_EQ(run({"--headless", "--race", "--terrain", "forest", "--level", "23", "--frames", "2",
                   "--data-dir", data()}),
              0)
        << err;
    EXPECT_FALSE(raceResult(out).empty()) << out;
    const std::string settings = readFile(fs::path(data()) / "settings.json");
    // The level is stored per terrain, with the terrain name as the end of the key.
    EXPECT_NE(settings.find("currentLevelIndexforest"), std::string::npos) << settings;
    EXPECT_NE(settings.find("23"), std::string::npos) << settings;
    EXPECT_NE(settings.find("forest"), std::string::npos) << settings;
}

// What "done" means for the race: a fresh player's first level, driven by
// the autopilot, reaches the finish line.
TEST_F(RaceHostTest, AutopilotFinishesTheFirstLevel) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    // 9000 frames are 150 seconds of race time at 60 frames a second.
    ASSERT_EQ(run({"--headless", "--race", "--autopilot", "--frames", "9000", "--data-dir", data()}), 0)
        << err;
    auto r = raceResult(out);
    ASSERT_FALSE(r.empty()) << out;
    EXPECT_EQ(r["finished"], "1") << out;
    EXPECT_EQ(r["crashed"], "0") << out;
    // Fewer frames than the limit shows that the race ended by itself and was not cut off.
    EXPECT_LT(std::stoi(r["frames"]), 9000);
    EXPECT_GT(std::stod(r["finish"]), 0.0);
    // Leaves a tenth of slack between the two measures: with finish=200, a distance of 180 is
    // enough.
    EXPECT_GE(std::stod(r["distance"]), std::stod(r["finish"]) * 0.9) << out;
}

// The second ride: the autopilot takes the bicycle over the first level too.
TEST_F(RaceHostTest, AutopilotFinishesTheFirstLevelOnTheBicycle) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    ASSERT_EQ(run({"--headless", "--race", "--autopilot", "--ride", "bicycle", "--frames", "9000", "--data-dir",
                   data()}),
              0)
        << err;
    auto r = raceResult(out);
    ASSERT_FALSE(r.empty()) << out;
    EXPECT_EQ(r["finished"], "1") << out;
    EXPECT_EQ(r["crashed"], "0") << out;
    const std::string settings = readFile(fs::path(data()) / "settings.json");
    // The quotes are part of the search, so it takes the whole JSON string and not a longer word
    // that contains it.
    EXPECT_NE(settings.find("\"bicycle\""), std::string::npos) << "the ride is not stored: " << settings;

    EXPECT_EQ(run({"--headless", "--race", "--ride", "unicycle", "--frames", "5", "--data-dir", data()}), 2);
    EXPECT_NE(err.find("unicycle"), std::string::npos) << err;
    // "unicycle" doesn't contain "bicycle", so this check passes only if the message also lists a
    // ride that exists.
    EXPECT_NE(err.find("bicycle"), std::string::npos) << err;
}

// The race runs on the race screen; it is over, and says so, when the
// game-over dialog opens.
TEST_F(RaceHostTest, ResultIsPrintedWhenTheGameOverDialogOpens) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    ASSERT_EQ(run({"--headless", "--race", "--autopilot", "--trace", "--frames", "9000", "--data-dir", data()}), 0)
        << err;
    // stdout comes first in the joined text, so the order of two finds tells the order in time
    // only when both lines are on stdout.
    const std::string all = out + err;
    EXPECT_NE(all.find("scene GameLayer"), std::string::npos) << all.substr(0, 2000);
    const size_t over = all.find("notify game over");
    ASSERT_NE(over, std::string::npos) << all.substr(0, 2000);
    EXPECT_EQ(all.find("notify game over", over + 1), std::string::npos) << "game over twice";
    const size_t result = all.find("race-result");
    ASSERT_NE(result, std::string::npos);
    // The last check proves that the result is on stdout. Since it comes after the notice here,
    // the notice must be on stdout too, and was printed first.
    EXPECT_GT(result, over);
    EXPECT_EQ(raceResult(out)["finished"], "1") << out;
}

// Random levels: each launch builds its own, --seed fixes them.
TEST_F(RaceHostTest, EachLaunchHasItsOwnRandomLevelsUnlessSeeded) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    // Runs one frame and returns the "race-level" line without its newline, or an empty string if
    // there is none. The lambda returns a value, so it has to use EXPECT; ASSERT works only in
    // functions that return void.
    auto levelLine = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--race", "--terrain", "forest", "--level", "30",
                                         "--frames", "1", "--data-dir", data()};
        // extra goes last, so a flag given twice takes the later value. The premade check below
        // relies on this to replace forest and 30.
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(run(args), 0) << err;
        const size_t at = out.find("race-level ");
        if (at == std::string::npos) return std::string();
        return out.substr(at, out.find('\n', at) - at);
    };
    const std::string first = levelLine({});
    ASSERT_NE(first.find("terrain=forest index=30 seed="), std::string::npos) << out;
    std::set<std::string> lines = {first, levelLine({}), levelLine({})};
    // A set drops equal lines, so a size of 3 means that all three launches differ.
    EXPECT_EQ(lines.size(), 3u) << first;
    const std::string seeded = levelLine({"--seed", "5"});
    // Same seed, same line. The next check takes another seed, so a line that ignored the seed
    // would fail there.
    EXPECT_EQ(levelLine({"--seed", "5"}), seeded);
    EXPECT_NE(levelLine({"--seed", "6"}), seeded);
    // Premade levels say so.
    EXPECT_NE(levelLine({"--terrain", "meadow", "--level", "0"}).find("seed=premade"), std::string::npos) << out;
}

// The throttle key is down before the race screen exists: the bike still goes.
TEST_F(RaceHostTest, AKeyHeldWhenTheRaceStartsDrives) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    const std::string input = (dir / "held.txt").string();
    // Closed before the run, or the text could still be sitting in the buffer when the binary
    // reads the file.
    std::FILE* f = std::fopen(input.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // There is no key-up, so the key stays down for all 240 frames, which are 4 seconds of race.
    std::fputs("0 key-down right\n", f);
    std::fclose(f);
    ASSERT_EQ(run({"--headless", "--race", "--input", input, "--frames", "240", "--data-dir", data()}), 0) << err;
    auto r = raceResult(out);
    ASSERT_FALSE(r.empty()) << out;
    EXPECT_GT(std::stod(r["distance"]), 20.0) << "the held key was never seen: " << out;
}

TEST_F(RaceHostTest, OneSeedLevelAndInputGiveTheSameResultRunAfterRun) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    const std::string input = (dir / "input.txt").string();
    std::FILE* f = std::fopen(input.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The throttle goes down at frame 0, with a lean each way in between, is let go from 600 to
    // 640 and then held to the end.
    std::fputs("0 key-down right\n150 key-down up\n200 key-up up\n320 key-down down\n"
               "350 key-up down\n600 key-up right\n640 key-down right\n",
               f);
    std::fclose(f);
    // One case is a level built from a seed and driven by the script, the other a premade level
    // driven by the autopilot, so both kinds of level and of driver are covered.
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"generated level, player input",
         {"--terrain", "forest", "--level", "30", "--seed", "5", "--input", input, "--frames", "2400"}},
        {"premade level, autopilot", {"--terrain", "meadow", "--level", "2", "--seed", "7", "--autopilot"}},
    };
    for (const Case& c : cases) {
        std::string first;
        for (int i = 0; i < 3; ++i) {
            // A new data folder for each run (data0, data1, data2), so progress saved by one can't
            // change the next.
            std::vector<std::string> args = {"--headless", "--race", "--data-dir",
                                             data() + std::to_string(i)};
            args.insert(args.end(), c.args.begin(), c.args.end());
            ASSERT_EQ(run(args), 0) << c.name << ": " << err;
            const size_t at = out.find("race-result ");
            ASSERT_NE(at, std::string::npos) << c.name << ": " << out;
            // The whole line is compared as text, so a difference in coins, time or frame count
            // fails the test as well as one in the outcome.
            const std::string line = out.substr(at, out.find('\n', at) - at);
            // A race long enough for contacts, pickups and section loads to matter.
            ASSERT_GT(std::stoi(raceResult(line)["frames"]), 300) << c.name << ": " << line;
            // The first run sets the line that the other two must repeat.
            if (i == 0)
                first = line;
            else
                EXPECT_EQ(line, first) << c.name << ", run " << i + 1;
        }
    }
}
