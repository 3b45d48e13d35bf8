/*
 * Checks how CommandLine turns arguments into HostOptions, what it says when it refuses them, its
 * usage text and its default data folder. The parsing tests go through the local parse helper,
 * which builds an argv and hands back both the result and the error text. Accepted lines are
 * compared field by field, while refused ones need only contain a given piece of text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/CommandLine.h"

namespace {

bool parse(std::vector<std::string> args, HostOptions& options, std::string& error) {
    // The program name goes in before the pointers are collected, because inserting may move the
    // strings that argv points to. args is a by-value copy and outlives the parse call.
    args.insert(args.begin(), "tavrox");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    CommandLine cl;
    bool ok = cl.parse(int(argv.size()), argv.data(), options);
    error = cl.error();
    return ok;
}

}  // namespace

TEST(CommandLineTest, GoodCommandLines) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error)) << error;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    EXPECT_EQ(o.frames, 0);

    // Starts from defaults again, so values from the previous parse cannot satisfy the checks
    // below.
    o = HostOptions();
    // Covers both ways to give a value, "--frames=120" and "--window 640x360". The seed is 2^64 -
    // 1, the largest 64-bit unsigned value, which a signed or floating-point conversion would not
    // keep.
    ASSERT_TRUE(parse({"--headless", "--window", "640x360", "--frames=120", "--data-dir", "/tmp/d",
                       "--seed", "18446744073709551615", "--trace", "--input", "in.txt", "--fullscreen"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.windowWidth, 640);
    EXPECT_EQ(o.windowHeight, 360);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.seedSet);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.inputFile, "in.txt");

    o = HostOptions();
    // 1 is accepted as a size, and the separator may be a capital X.
    ASSERT_TRUE(parse({"--screenshot", "a.png", "--window=1X1"}, o, error)) << error;
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.windowWidth, 1);
}

TEST(CommandLineTest, BadCommandLinesNameTheCulprit) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // The second field is the text the error must contain: the flag, the bad value, or what would
    // have been accepted. "--rider wild" must bring up "careless", and "--rider careless" on its
    // own must bring up "--autopilot".
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-h"}, "-h"},
        {{"stray"}, "stray"},
        {{"--frames"}, "--frames"},
        {{"--frames", "abc"}, "abc"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-5"}, "-5"},
        {{"--frames", "12x"}, "12x"},
        {{"--window", "640"}, "--window"},
        {{"--window", "0x100"}, "0x100"},
        {{"--window", "640x"}, "640x"},
        {{"--window", "99999x100"}, "99999x100"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "1.5"}, "1.5"},
        {{"--headless=yes"}, "--headless"},
        {{"--data-dir="}, "--data-dir"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
        {{"--autopilot", "--rider", "wild"}, "careless"},
        {{"--rider", "careless"}, "--autopilot"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        // Adds the arguments to any failure message, since all cases share the same two checks.
        SCOPED_TRACE(joined);
        EXPECT_FALSE(parse(c.args, o, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(CommandLineTest, HelpListsEveryFlagAndDataDirFollowsXdg) {
    CommandLine cl;
    std::string usage = cl.usage("tavrox");
    // The list is kept by hand, so a new flag is covered only once it is added here.
    for (const char* flag : {"--headless", "--window", "--fullscreen", "--frames", "--screenshot",
                             "--data-dir", "--seed", "--trace", "--input", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;

    // An absolute first path wins. A relative or null one falls back to .local/share under the
    // home folder, and with neither the result is a relative folder.
    EXPECT_EQ(CommandLine::defaultDataDir("/x/data", "/home/u"), "/x/data/quorvel");
    EXPECT_EQ(CommandLine::defaultDataDir("relative", "/home/u"), "/home/u/.local/share/quorvel");
    EXPECT_EQ(CommandLine::defaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/quorvel");
    EXPECT_EQ(CommandLine::defaultDataDir(nullptr, nullptr), "tavrox-data");
}
