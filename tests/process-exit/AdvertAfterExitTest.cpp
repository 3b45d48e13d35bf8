/*
 * Runs the advert probe as a child process and checks its exit status and its printed text. A
 * separate process is needed because the behaviour under test happens after main has returned.
 * Both output streams go to temporary files, which are read back once the probe has ended.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The host's advert answers can come while the process exits, after the
// game's singletons are gone: they still reach the log and end cleanly.
TEST(AdvertAfterExitTest, HostAnswersAfterTeardownTouchNothingDestroyed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process id keeps test runs that go on at the same time from sharing a file.
    const std::string out = (dir / ("advert-probe-out-" + std::to_string(::getpid()))).string();
    const std::string err = (dir / ("advert-probe-err-" + std::to_string(::getpid()))).string();
    const int status =
        std::system((std::string(TAVROX_ADVERT_PROBE) + " >" + out + " 2>" + err).c_str());
    // Read and removed before the first ASSERT, since a failed one returns at once and would leave
    // the files behind.
    const std::string printed = readAll(out), errors = readAll(err);
    std::remove(out.c_str());
    std::remove(err.c_str());

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << "\n" << printed << errors;
    EXPECT_NE(printed.find("ready before exit: 1\n"), std::string::npos) << printed;
    const std::string tag = "game log (kept by the probe's sink): ";
    const auto after = printed.find("statics destroyed\n");
    ASSERT_NE(after, std::string::npos) << printed;
    // Compares all the text from the marker to the end, so a missing, extra or reordered line
    // fails.
    EXPECT_EQ(printed.substr(after), "statics destroyed\n" + tag +
                                         "loadInterstitialAd_LOADED resultCode: 1\n" + tag +
                                         "loadInterstitialAd resultCode: 1\n"
                                         "host done\n")
        << errors;
}

}  // namespace
