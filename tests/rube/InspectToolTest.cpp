// rube-inspect prints exactly what a load built and skipped, per file.
#include "RubeTestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// What one run of the tool left behind. The exit code stays -1 when the command could not be
// started or did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string toolPath() {
    return std::string(TAVROX_BINARY_DIR) + "/tools/rube-inspect";
}

// Runs the tool through the shell and waits for it. popen carries one stream, so stdout comes
// through the pipe and stderr through a temporary file. The arguments are pasted in as they are:
// callers must quote their paths.
ToolRun runTool(const std::string& args) {
    ToolRun run;
    const std::string errFile =
        ::testing::TempDir() + "rube-inspect-" + std::to_string(::getpid()) + ".err";
    const std::string cmd = "'" + toolPath() + "' " + args + " 2>'" + errFile + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    // Reads until the pipe ends before closing it; closing early could cut the tool off while it
    // still writes.
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0) run.out.append(buf, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::remove(errFile.c_str());
    return run;
}

// The expected report for joints.json. Its 20 joints (0 to 19) split into 5 built, which the type
// counts add up to (1+1+2+1), and 15 skipped. Gears are listed after the other joints, so 5, 6, 7,
// 14 and 19 follow 17.
const char* const kJointsBlock =
    "bodies=3 fixtures=2 joints=5 images=0\n"
    "joint-types gear=1 prismatic=1 revolute=2 weld=1\n"
    "skipped=15\n"
    "joint 0 (self): bodyA and bodyB are the same body\n"
    "joint 1 (far): bodyB index 99 is out of range (3 bodies)\n"
    "joint 2 (unknown): unknown joint type \"spring\"\n"
    "joint 3 (backwards): lowerLimit is above upperLimit\n"
    "joint 4 (stuck): pulley ratio is not positive\n"
    "joint 12 (nan spring): frequency is not finite\n"
    "joint 13 (quoted): bodyA is not an integer\n"
    "joint 15 (pointless): localAxisA has no direction\n"
    "joint 16 (weak): maxMotorTorque is -5, outside [0, 1e+15]\n"
    "joint 17 (limp): maxForce is -1, outside [0, 1e+15]\n"
    "joint 5 (ghost gear): joint1 (joint 7) was skipped\n"
    "joint 6 (weld gear): joint1 (joint 8) is not a revolute or prismatic joint\n"
    "joint 7 (zero gear): gear ratio is 0\n"
    "joint 14 (gear on skipped): joint1 (joint 3) was skipped\n"
    "joint 19 (gear on ground): joint1 (joint 18) moves no dynamic body\n";

// A fatal failure in SetUp keeps the test body from running, so a tool that was not built gives
// one clear message.
class InspectTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, ::access(toolPath().c_str(), X_OK)) << "not built: " << toolPath();
    }
};

TEST_F(InspectTool, PrintsCountsJointTypesAndSkippedItems) {
    const ToolRun run = runTool("'" + RubeTestFiles::path("corpus/joints.json") + "'");
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ(kJointsBlock, run.out);
    EXPECT_EQ("", run.err);

    // With nothing to count, the joint-types line is still printed, with no entries after it.
    const ToolRun clean = runTool("'" + RubeTestFiles::path("corpus/nulls.json") + "'");
    EXPECT_EQ(0, clean.exitCode);
    EXPECT_EQ("bodies=1 fixtures=1 joints=0 images=0\njoint-types\nskipped=0\n", clean.out);
}

// A bad file does not stop the run: the files after it are still tried, and the exit code becomes
// 1. With a single file, as in the test above, there is no "file" heading.
TEST_F(InspectTool, SeveralFilesAreHeadedAndOneUnreadableFileFailsTheRun) {
    const std::string good = RubeTestFiles::path("corpus/joints.json");
    const std::string bad = RubeTestFiles::path("corpus/truncated.json");
    const std::string missing = RubeTestFiles::path("corpus/no-such-file.json");
    const ToolRun run = runTool("'" + good + "' '" + bad + "' '" + missing + "'");
    EXPECT_EQ(1, run.exitCode);
    // An unreadable file leaves just its heading on stdout; the reason goes to stderr.
    EXPECT_EQ("file " + good + "\n" + kJointsBlock + "file " + bad + "\nfile " + missing + "\n",
              run.out);
    EXPECT_NE(std::string::npos, run.err.find(bad + ": scene text does not parse")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(missing + ": cannot open file")) << run.err;
}

}  // namespace
