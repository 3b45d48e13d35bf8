// End-to-end runs of the tavrox binary, each with fresh data and home folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::shellQuote;

// code starts at -1 and run() puts -1 there again when the shell was ended by a signal. A real
// exit status lies between 0 and 255, so the two can't be mixed up.
struct RunResult {
    int code = -1;
    std::string out, err;
};

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// PNG width and height from the IHDR chunk; false when not a PNG.
bool pngSize(const fs::path& p, unsigned& w, unsigned& h) {
    std::string d = readFile(p);
    // 24 bytes cover the 8-byte signature, the chunk length, the chunk type and the two sizes, so
    // the size check must come first to keep the indexing below in range. The compare starts at
    // byte 1 because byte 0 of a PNG is not a letter.
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0 || d.compare(12, 4, "IHDR") != 0) return false;
    // Each byte goes through uint8_t first, because a signed char of 0x80 or more would smear ones
    // over the higher bits. The bytes 00 00 05 00 give 5 * 256 = 1280.
    auto be32 = [&](std::size_t at) {
        return (unsigned(uint8_t(d[at])) << 24) | (unsigned(uint8_t(d[at + 1])) << 16) |
               (unsigned(uint8_t(d[at + 2])) << 8) | unsigned(uint8_t(d[at + 3]));
    };
    w = be32(16);
    h = be32(20);
    return true;
}

class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "home"); }

    // Builds one shell command, waits for it and reads back what it wrote. out.txt and err.txt are
    // overwritten by the next run, but the data folder is kept, so a second run in the same test
    // sees what the first one stored.
    RunResult run(const std::vector<std::string>& args, bool underXvfb = false) {
        // HOME points into the temp folder and XDG_DATA_HOME is emptied, so a default data path
        // would end up under dir / "home", where a test can look for it. The dummy driver lets SDL
        // start without a sound device.
        std::string cmd = "env HOME=" + shellQuote((dir / "home").string()) + " XDG_DATA_HOME= SDL_AUDIODRIVER=dummy ";
        // -a picks a free display number, so parallel runs don't collide. The screen is larger
        // than both window sizes the screenshot test asks for.
        if (underXvfb) cmd += "xvfb-run -a -s '-screen 0 1920x1080x24' ";
        cmd += shellQuote(TAVROX_EXE);
        for (const auto& a : args) cmd += " " + shellQuote(a);
        cmd += " >" + shellQuote((dir / "out.txt").string()) + " 2>" + shellQuote((dir / "err.txt").string());
        RunResult r;
        int status = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code: on Linux, exit code 2 arrives as
        // 512. WEXITSTATUS means something only after WIFEXITED has said yes.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(dir / "out.txt");
        r.err = readFile(dir / "err.txt");
        return r;
    }
    std::string file(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a run reads it.
        std::ofstream(p) << text;
        return p.string();
    }

    testsupport::TempDir tmp{"tavrox-host"};
    // Initialised from tmp, so it must stay declared after it.
    const fs::path dir = tmp.path();
};

}  // namespace

TEST_F(HostRunTest, HeadlessRunWritesOnlyTheSettingsStore) {
    fs::path data = dir / "data";
    RunResult r = run({"--headless", "--frames", "120", "--data-dir", data.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.json"}));
    EXPECT_TRUE(fs::is_empty(dir / "home"));  // nothing behind our back in the default place
}

TEST_F(HostRunTest, TracePrintsTheFirstScene) {
    RunResult r = run({"--headless", "--frames", "3", "--trace", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(r.out.rfind("scene ", 0), 0u) << r.out;
    // Names without namespaces, one per line.
    std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(first.find("::"), std::string::npos) << first;
    // "scene " alone is 6 characters, so a longer line has a name after it.
    EXPECT_GT(first.size(), 6u);
}

TEST_F(HostRunTest, BadFlagsAndInputLinesExitTwoNamingThem) {
    // The first line is valid and the second lacks its y value, so the error has to quote the
    // second one.
    std::string badInput = file("bad.txt", "0 key back\n3 touch-down 1 10\n");
    std::string missing = (dir / "missing.txt").string();
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames", "ten"}, "ten"},
        {{"--window", "wide"}, "--window"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
        {{"--headless", "--input", badInput}, "3 touch-down 1 10"},
        {{"--headless", "--input", missing}, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.mentions);
        // Parsing stops at the bad flag, so the good ones after it never matter.
        std::vector<std::string> args = c.args;
        // The frame limit also makes a run end soon if it wrongly accepts its bad flag.
        args.insert(args.end(), {"--frames", "1", "--data-dir", (dir / "data").string()});
        RunResult r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(HostRunTest, InputFileWithBackKeyAndTouchesIsAccepted) {
    std::string input = file("moves.txt",
                             "# touches on both halves, then the back key\n"
                             "2 touch-down 0 900 360\n"
                             "4 touch-down 1 100 360\n"
                             "6 touch-move 0 950 300\n"
                             "8 touch-up 0 950 300\n"
                             "9 touch-up 1 100 360\n"
                             "10 key-down right\n"
                             "12 key-up right\n"
                             "14 tilt 0.5\n"
                             "20 key back\n");
    RunResult r = run({"--headless", "--frames", "40", "--input", input, "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(HostRunTest, HelpExitsZero) {
    RunResult r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
}

TEST_F(HostRunTest, ScreenshotIsThePngOfTheWindow) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run not installed";
    struct Case {
        std::vector<std::string> size;
        unsigned w, h;
    };
    // The empty size list checks the default window, 1280x720.
    const Case cases[] = {{{}, 1280u, 720u}, {{"--window", "640x360"}, 640u, 360u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        fs::path png = dir / ("shot" + std::to_string(c.w) + ".png");
        std::vector<std::string> args = {"--frames", "60", "--screenshot", png.string(), "--data-dir",
                                         (dir / "data").string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        RunResult r = run(args, true);
        ASSERT_EQ(r.code, 0) << r.err;
        unsigned w = 0, h = 0;
        ASSERT_TRUE(pngSize(png, w, h)) << png;
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}
