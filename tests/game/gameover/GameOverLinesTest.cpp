/*
 * Checks the static helpers of GameOverLines on plain values, with no engine or dialog running.
 * They turn a run's numbers into result lines and make two yes-or-no choices, on showing an advert
 * and on offering a rating. The table-driven tests stream the input of a failing row, so the row
 * can be found without a debugger.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/dialogs/GameOverLines.h"

// Minutes are not folded into hours, so 6000.5 s reads 100.00.500. The parts are padded to two,
// two and three digits.
TEST(GameOverLines, TimeReadsMinutesSecondsThousandths) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {65.25f, "01.05.250"},
        {59.999f, "00.59.999"},  // neither 01.00.000 nor 00.59.998
        {60.0f, "01.00.000"},
        {65.05f, "01.05.050"},  // not 01.05.50, which reads as half a second
        {0.0f, "00.00.000"},
        {1.007f, "00.01.007"},   // 1.00699997f still reads 7 ms
        {0.5f, "00.00.500"},
        {9.9996f, "00.09.999"},  // truncated, not rounded up
        {119.999f, "01.59.999"},
        {600.125f, "10.00.125"},
        {3599.999f, "59.59.999"},
        {6000.5f, "100.00.500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameOverLines::formatTime(c.seconds), c.text) << c.seconds;
}

// Bad input gives zero, but a huge finite time stops at 6000 minutes, which is 360000 s.
TEST(GameOverLines, BadTimesReadAsZeroOrStopGrowing) {
    EXPECT_EQ(GameOverLines::formatTime(-3.0f), "00.00.000");
    EXPECT_EQ(GameOverLines::formatTime(std::numeric_limits<float>::quiet_NaN()), "00.00.000");
    EXPECT_EQ(GameOverLines::formatTime(std::numeric_limits<float>::infinity()), "00.00.000");
    EXPECT_EQ(GameOverLines::formatTime(1e30f), "6000.00.000");
}

// A star is worth 100 coins, so 3 stars give 300, and the word stays "Stars" for one.
TEST(GameOverLines, ResultLines) {
    EXPECT_EQ(GameOverLines::coinsLine(250), "+250 Coins");
    EXPECT_EQ(GameOverLines::coinsLine(0), "+0 Coins");
    EXPECT_EQ(GameOverLines::starBonusLine(3), "+300 Coins(3 Stars)");
    EXPECT_EQ(GameOverLines::starBonusLine(1), "+100 Coins(1 Stars)");
    EXPECT_EQ(GameOverLines::distanceLine(1234), "Distance: 1234m");
    EXPECT_EQ(GameOverLines::timeLine(65.25f), "Your Time: 01.05.250");
}

TEST(GameOverLines, InterstitialShownOnEveryThirdGameOverWhenReady) {
    struct Case {
        bool ready;
        int count;
        bool show;
    };
    // Zero and -3 divide evenly by three, yet both must give false.
    const Case cases[] = {
        {true, 3, true},  {true, 6, true},   {true, 9, true},  {true, 1, false},
        {true, 2, false}, {true, 4, false},  {true, 0, false}, {false, 3, false},
        {false, 6, false}, {true, -3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameOverLines::shouldShowInterstitial(c.ready, c.count), c.show)
            << c.ready << " " << c.count;
}

TEST(GameOverLines, RatingOfferedOnlyAfterFinishingAnEvenNumberedLevel) {
    struct Case {
        bool finished, offered, rated;
        int level;
        bool offer;
    };
    // The level is a zero-based index, so 1 and 3 are the second and fourth levels. In C++ -1 % 2
    // is -1, so a bare non-zero remainder test would wrongly accept -1.
    const Case cases[] = {
        {true, false, false, 1, true},   {true, false, false, 3, true},
        {true, false, false, 0, false},  {true, false, false, 2, false},
        {false, false, false, 1, false}, {true, true, false, 1, false},
        {true, false, true, 1, false},   {true, false, false, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameOverLines::shouldOfferRating(c.finished, c.offered, c.rated, c.level),
                  c.offer)
            << c.finished << c.offered << c.rated << " " << c.level;
}
