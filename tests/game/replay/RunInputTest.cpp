/*
 * Checks the compact byte stream that holds a rider's controls frame by frame. Controls go into
 * RunInput one frame at a time, come out as bytes, and are read back with RunInputReader or judged
 * by RunInput::check against an expected frame count. The tests cover exact round trips, the size
 * of long holds, and the reasons given for streams that break the rules.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/replay/RunInput.h"

namespace {

RiderControls ctl(bool t, bool b, int lean) {
    RiderControls c;
    c.accelerate = t;
    c.brake = b;
    c.lean = static_cast<int8_t>(lean);
    return c;
}

// next() returns false both at the end of the stream and on a bad byte, so failed() has to be
// asked afterwards to tell the two apart. Frames read before an error stay in the result.
std::vector<RiderControls> decodeAll(const std::vector<uint8_t>& bytes, bool& failed) {
    std::vector<RiderControls> out;
    RunInputReader reader(bytes.data(), bytes.size());
    RiderControls c;
    while (reader.next(c)) out.push_back(c);
    failed = reader.failed();
    return out;
}

}  // namespace

// Every kind of change the encoder has a byte for, at the edges of its ranges.
TEST(RunInput, EveryFrameComesBackAsRecorded) {
    const int none = RiderControls::kNoLean;
    const int top = RiderControls::kMaxLean;
    struct Case {
        const char* name;
        std::vector<RiderControls> frames;
    } cases[] = {
        {"one frame", {ctl(false, false, none)}},
        {"a steady hand past one repeat byte", std::vector<RiderControls>(300, ctl(true, false, none))},
        {"lean steps up and down with long holds", {}},
        {"touches change with small lean moves", {ctl(true, false, 4), ctl(false, true, 1), ctl(true, true, 4),
                                                  ctl(false, false, 0), ctl(false, false, -4)}},
        {"jumps, the ends of the range and no lean", {ctl(false, false, -top), ctl(false, false, top),
                                                      ctl(true, false, none), ctl(true, false, 0),
                                                      ctl(true, false, none), ctl(false, true, -9)}},
    };
    // The lean runs 0, 1, 2, 3, 4, 5, 4, 3, 2, 1 and starts over, so each frame differs from its
    // neighbour by exactly one step.
    for (int i = 0; i < 40; ++i) cases[2].frames.push_back(ctl(true, false, i % 10 < 5 ? i % 5 : 5 - i % 5));
    // The ramp ends on 1 at i = 39, so the first 2 is one more step up and the other 39 frames
    // only repeat it.
    for (int i = 0; i < 40; ++i) cases[2].frames.push_back(ctl(true, false, 2));  // a step's run outgrows its byte
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunInput input;
        for (const RiderControls& f : c.frames) input.append(f);
        EXPECT_EQ(input.frames(), c.frames.size());
        const std::vector<uint8_t> bytes = input.encoded();
        EXPECT_EQ(bytes.size(), input.encodedSize());
        // Starts as true so that the expectation below holds only if decodeAll really clears it.
        bool failed = true;
        const std::vector<RiderControls> back = decodeAll(bytes, failed);
        EXPECT_FALSE(failed);
        // This has to stop the test on a mismatch, because the loop below indexes both lists with
        // the same k.
        ASSERT_EQ(back.size(), c.frames.size());
        for (std::size_t k = 0; k < back.size(); ++k) EXPECT_EQ(back[k], c.frames[k]) << "frame " << k;
        std::string error;
        // The reader does not know how many frames to expect; check also compares the stream with
        // the count given here.
        EXPECT_TRUE(RunInput::check(bytes.data(), bytes.size(), uint32_t(c.frames.size()), error)) << error;
    }
}

TEST(RunInput, HeldControlsCostAByteEveryFewSeconds) {
    RunInput input;
    for (int i = 0; i < 3600; ++i) input.append(ctl(true, false, RiderControls::kNoLean));
    // 3600 frames are a minute at 60 frames a second, so 32 bytes allow one byte for about 112
    // frames, or nearly 2 s.
    EXPECT_LE(input.encodedSize(), 32u);
}

TEST(RunInput, BrokenStreamsAreRefusedWithTheirReason) {
    RunInput good;
    // The lean differs in each of the ten frames, so none of them is a plain repeat of the one
    // before.
    for (int i = 0; i < 10; ++i) good.append(ctl(true, false, i));
    const std::vector<uint8_t> bytes = good.encoded();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t frames;
        const char* says;
    } cases[] = {
        {"a repeat before any controls", {0x05}, 6, "malformed"},
        {"a step with no lean to step from", {0xC0, 0x80, 0x80}, 2, "malformed"},
        {"a lean past the range", {0xC0, 0x7F}, 1, "malformed"},
        {"a whole op cut short", {0xC0}, 1, "malformed"},
        {"fewer frames than the header says", bytes, 11, "stop at frame 10"},
        {"more frames than the header says", bytes, 9, "run on past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(RunInput::check(c.bytes.data(), c.bytes.size(), c.frames, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
