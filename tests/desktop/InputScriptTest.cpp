/*
 * Checks how InputScript turns text into a list of events, and how it refuses bad text. A good
 * script gives events sorted by frame; a bad one gives no events and an error naming the source
 * and the line. The tests call parse() on strings or loadFile() on a path, then read events() or
 * error().
 */
#include <gtest/gtest.h>

#include <string>

#include "desktop/InputScript.h"

using Kind = ScriptEvent::Kind;

TEST(InputScriptTest, ReadsEveryKindOfLineInFrameOrder) {
    InputScript script;
    ASSERT_TRUE(script.parse("# a comment\n"
                             "\n"
                             "   \t\n"
                             "30 key back\n"
                             "10 touch-down 3 100.5 200\r\n"
                             "10 touch-move 3 -5 1e3\n"
                             "12 touch-up 3 0 0\n"
                             "20 key-down left\n"
                             "25 key-up  left\n"
                             "40   tilt -0.5\n"
                             "0 key right\n"))
        << script.error();
    const auto& e = script.events();
    // Eleven lines went in; the comment and the two blank ones give no event.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].frame, 0);
    // The script's last line has frame 0, so it comes first after sorting.
    EXPECT_EQ(e[0].key, ScriptEvent::Key::Right);
    EXPECT_EQ(e[1].kind, Kind::TouchDown);
    EXPECT_EQ(e[1].touchId, 3);
    EXPECT_FLOAT_EQ(e[1].x, 100.5f);
    EXPECT_FLOAT_EQ(e[1].y, 200.f);
    // Skipped lines still count, so the number matches what an editor shows.
    EXPECT_EQ(e[1].line, 5);
    EXPECT_EQ(e[2].kind, Kind::TouchMove);  // same frame: file order kept
    EXPECT_FLOAT_EQ(e[2].y, 1000.f);
    EXPECT_EQ(e[3].kind, Kind::TouchUp);
    EXPECT_EQ(e[4].kind, Kind::KeyDown);
    EXPECT_EQ(e[5].kind, Kind::KeyUp);
    EXPECT_EQ(e[6].kind, Kind::Key);
    EXPECT_EQ(e[6].key, ScriptEvent::Key::Back);
    EXPECT_EQ(e[7].kind, Kind::Tilt);
    EXPECT_FLOAT_EQ(e[7].tilt, -0.5f);
}

TEST(InputScriptTest, MalformedLinesAreRefusedWithTheirLine) {
    // Some of these would pass a loose number reader: nan and inf are valid floats to strtof, and
    // "2O" ends in the letter O, so the whole word has to be a finite number. Touch id 1001 and
    // tilt 11 are out of range.
    const char* bad[] = {
        "x key back",
        "-1 key back",
        "5",
        "5 jump",
        "5 key",
        "5 key back now",
        "5 key escape",
        "5 key-down sideways",
        "5 touch-down 1 10",
        "5 touch-down 1 10 20 30",
        "5 touch-down one 10 20",
        "5 touch-down -1 10 20",
        "5 touch-down 1001 10 20",
        "5 touch-move 1 nan 20",
        "5 touch-up 1 10 inf",
        "5 touch-up 1 10 2O",
        "5 tilt",
        "5 tilt 11",
        "5 tilt x",
        "5.5 key back",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        InputScript script;
        EXPECT_FALSE(script.parse(std::string("1 key back\n") + line + "\n", "moves.txt"));
        EXPECT_NE(script.error().find("moves.txt:2"), std::string::npos) << script.error();
        EXPECT_NE(script.error().find(line), std::string::npos) << script.error();
        EXPECT_TRUE(script.events().empty());
    }
}

TEST(InputScriptTest, MissingFileIsAnError) {
    InputScript script;
    EXPECT_FALSE(script.loadFile("/nonexistent/dir/input.txt"));
    EXPECT_NE(script.error().find("/nonexistent/dir/input.txt"), std::string::npos);
}

TEST(InputScriptTest, LinesOfOnlyOtherSpaceCharactersAreBlank) {
    // The splitter treats \f \v \r as spaces, so the blank-line test must too.
    for (const char* line : {"\f", "\v", "\r\r", " \f\t\v ", "\r \r"}) {
        // PrintToString writes the control characters as escapes, so a failure message stays
        // readable.
        SCOPED_TRACE(::testing::PrintToString(std::string(line)));
        InputScript script;
        // The last line splits its words with \f and \v, so the second event proves that they
        // separate words too.
        ASSERT_TRUE(script.parse(std::string("1 key back\n") + line + "\n2\fkey\vleft\n")) << script.error();
        ASSERT_EQ(script.events().size(), 2u);
        EXPECT_EQ(script.events()[1].key, ScriptEvent::Key::Left);
    }
}

TEST(InputScriptTest, EndlessOrNonRegularFilesAreRefused) {
    // The two devices have no end, so reading them whole would not return. /tmp is a folder, which
    // some file streams open without complaint.
    for (const char* path : {"/dev/zero", "/dev/urandom", "/tmp"}) {
        SCOPED_TRACE(path);
        InputScript script;
        EXPECT_FALSE(script.loadFile(path));
        EXPECT_NE(script.error().find(path), std::string::npos) << script.error();
        EXPECT_TRUE(script.events().empty());
    }
}

TEST(InputScriptTest, AHugeBadLineIsShownOnceAndShort) {
    // 10 << 20 is 10,485,760 characters. The three lines fail at different words: the command, the
    // key name and the frame number.
    std::string word(10 << 20, 'z');
    for (const std::string& line : {"5 " + word, "5 key " + word, word}) {
        InputScript script;
        EXPECT_FALSE(script.parse(line + "\n"));
        EXPECT_LT(script.error().size(), 400u);
        const std::string start(40, 'z');
        auto first = script.error().find(start);
        ASSERT_NE(first, std::string::npos) << script.error();
        // Another 40 z's from 80 characters on would mean a run of 120 or more, or a second copy
        // of the word. Either one fails the test.
        EXPECT_EQ(script.error().find(start, first + 80), std::string::npos) << script.error();
    }
}
