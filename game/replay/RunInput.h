#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/riders/RiderControls.h"

// A race's controls frame by frame, run-length encoded. Each byte is one of
//   0xxxxxxx            the current controls for x+1 more frames
//   100 s rrrr          the lean one step up (s 0) or down (s 1), touches
//                       as they were, for r+1 frames
//   101 t b ddd         new touches (throttle t, brake b) and lean = last
//                       lean + d (d from -4 to 3) for one frame
//   11 t b 0000, lean   new controls with the lean given whole (a signed
//                       byte, -128 = no lean) for one frame
// A steady hand costs a byte every two seconds; a lean that drifts a step
// every few frames costs a byte a step.
class RunInput {
public:
    // Room for this many bytes up front: appending allocates nothing until then.
    void reserve(std::size_t bytes) { _bytes.reserve(bytes); }
    void clear();
    void append(const RiderControls& controls);

    uint32_t frames() const { return _frames; }
    // The stream with the frames still held back written out.
    std::vector<uint8_t> encoded() const;
    std::size_t encodedSize() const { return _bytes.size() + (_repeat > 0 ? 1 : 0); }

    // Reads a stream that must hold exactly `frames` frames; false with the
    // reason for a stream that is cut short, too long or malformed.
    static bool check(const uint8_t* data, std::size_t size, uint32_t frames, std::string& error);

private:
    std::vector<uint8_t> _bytes;
    RiderControls _last;
    bool _started = false;
    uint32_t _frames = 0;
    uint32_t _repeat = 0;  // frames of _last not yet written (at most 128)
    // The last byte is a step whose run can still grow.
    bool _stepOpen = false;
};

// Frame by frame through a stream RunInput wrote.
class RunInputReader {
public:
    RunInputReader() = default;
    RunInputReader(const uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    // The next frame's controls; false at the end of the stream or at a
    // malformed byte (then failed() is true).
    bool next(RiderControls& out);
    bool failed() const { return _failed; }

private:
    const uint8_t* _data = nullptr;
    std::size_t _size = 0;
    std::size_t _at = 0;
    RiderControls _current;
    bool _started = false;
    uint32_t _repeat = 0;
    bool _failed = false;
};
