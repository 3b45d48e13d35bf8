/*
 * Encodes controls into a byte stream and decodes them again. In append, a frame equal to the last
 * one lengthens an open step byte or is counted in _repeat; a different one first flushes that
 * count, then writes its own code. The reader mirrors this with the current controls and a count
 * of frames still owed, because step and delta bytes mean something only against the frame before.
 */
#include "game/replay/RunInput.h"

namespace {
constexpr uint8_t kStepOp = 0x80;   // 100 s rrrr
constexpr uint8_t kDeltaOp = 0xA0;  // 101 t b ddd
constexpr uint8_t kWholeOp = 0xC0;  // 11 t b 0000
constexpr uint32_t kMaxRepeat = 128;
constexpr uint8_t kMaxStepRun = 16;

uint8_t wholeBits(const RiderControls& c) {
    return static_cast<uint8_t>((c.accelerate ? 0x20 : 0) | (c.brake ? 0x10 : 0));
}
uint8_t deltaBits(const RiderControls& c) {
    return static_cast<uint8_t>((c.accelerate ? 0x10 : 0) | (c.brake ? 0x08 : 0));
}
}  // namespace

void RunInput::clear() {
    _bytes.clear();
    _last = RiderControls();
    _started = false;
    _frames = 0;
    _repeat = 0;
    _stepOpen = false;
}

void RunInput::append(const RiderControls& c) {
    ++_frames;
    if (_started && c == _last) {
        // A step's own run grows in place while it can.
        if (_stepOpen && (_bytes.back() & 0x0F) + 1 < kMaxStepRun) {
            // The test above lets the low four bits reach 15 at most, which stands for 16 frames,
            // so the addition cannot spill into the direction bit.
            ++_bytes.back();
            return;
        }
        _stepOpen = false;
        if (++_repeat == kMaxRepeat) {
            _bytes.push_back(static_cast<uint8_t>(kMaxRepeat - 1));
            _repeat = 0;
        }
        return;
    }
    // The held frames came before this change, so their byte must go first; three frames are
    // written as 2.
    if (_repeat > 0) _bytes.push_back(static_cast<uint8_t>(_repeat - 1));
    _repeat = 0;
    _stepOpen = false;
    const int delta = int(c.lean) - int(_last.lean);
    // The first frame, and a change to or from no lean, has no lean to count from and is written
    // whole.
    const bool leans = _started && c.hasLean() && _last.hasLean();
    if (leans && (delta == 1 || delta == -1) && c.accelerate == _last.accelerate && c.brake == _last.brake) {
        _bytes.push_back(static_cast<uint8_t>(kStepOp | (delta < 0 ? 0x10 : 0)));
        _stepOpen = true;
    } else if (leans && delta >= -4 && delta <= 3) {
        // The lean change is kept in three bits of two's complement: -2 becomes 6, so with neither
        // touch the byte is 0xA6.
        _bytes.push_back(static_cast<uint8_t>(kDeltaOp | deltaBits(c) | (delta & 0x07)));
    } else {
        _bytes.push_back(static_cast<uint8_t>(kWholeOp | wholeBits(c)));
        _bytes.push_back(static_cast<uint8_t>(c.lean));
    }
    _last = c;
    _started = true;
}

// Works on a copy, so recording can go on afterwards.
std::vector<uint8_t> RunInput::encoded() const {
    std::vector<uint8_t> out = _bytes;
    if (_repeat > 0) out.push_back(static_cast<uint8_t>(_repeat - 1));
    return out;
}

// Decoding stops at the first frame beyond `frames`, however long the stream is.
bool RunInput::check(const uint8_t* data, std::size_t size, uint32_t frames, std::string& error) {
    RunInputReader reader(data, size);
    RiderControls c;
    uint32_t n = 0;
    while (reader.next(c)) {
        if (++n > frames) {
            error = "its controls run on past its " + std::to_string(frames) + " frames";
            return false;
        }
    }
    if (reader.failed()) {
        error = "its controls are malformed after frame " + std::to_string(n);
        return false;
    }
    if (n != frames) {
        error = "its controls stop at frame " + std::to_string(n) + " of " + std::to_string(frames);
        return false;
    }
    return true;
}

bool RunInputReader::next(RiderControls& out) {
    if (_failed) return false;
    if (_repeat > 0) {
        --_repeat;
        out = _current;
        return true;
    }
    if (_at >= _size) return false;
    const uint8_t op = _data[_at++];
    if ((op & 0x80) == 0) {
        // A stream cannot open with a repeat, as there are no controls yet to repeat.
        if (!_started) {
            _failed = true;
            return false;
        }
        // An op of 5 covers six frames: this one and five still owed.
        _repeat = op;  // this frame plus op more
        out = _current;
        return true;
    }
    RiderControls c;
    if ((op & 0xC0) != kWholeOp) {
        int delta = 0;
        if ((op & 0xE0) == kStepOp) {
            c.accelerate = _current.accelerate;
            c.brake = _current.brake;
            delta = (op & 0x10) ? -1 : 1;
            _repeat = op & 0x0F;
        } else {
            c.accelerate = (op & 0x10) != 0;
            c.brake = (op & 0x08) != 0;
            delta = op & 0x07;
            // Undoes the three-bit form: 6 becomes -2 and 4 becomes -4.
            if (delta >= 4) delta -= 8;
        }
        const int lean = int(_current.lean) + delta;
        if (!_started || !_current.hasLean() || lean < -RiderControls::kMaxLean || lean > RiderControls::kMaxLean) {
            _failed = true;
            return false;
        }
        c.lean = static_cast<int8_t>(lean);
    } else {
        c.accelerate = (op & 0x20) != 0;
        c.brake = (op & 0x10) != 0;
        // The four low bits must be zero and the lean byte must still follow.
        if ((op & 0x0F) != 0 || _at >= _size) {
            _failed = true;
            return false;
        }
        const auto lean = static_cast<int8_t>(_data[_at++]);
        if (lean != RiderControls::kNoLean && (lean < -RiderControls::kMaxLean || lean > RiderControls::kMaxLean)) {
            _failed = true;
            return false;
        }
        c.lean = lean;
    }
    _current = c;
    _started = true;
    out = c;
    return true;
}
