/*
 * Turns a recorded race into bytes and back, and ranks two races against each other. encode writes
 * the magic, the format number, the fields in a fixed order and a closing checksum, with numbers
 * low byte first. decode must read the fields in exactly that order; it checks size, magic, format
 * and checksum before it parses, then layout, value ranges, the input stream and the poses. The
 * caller's run is filled only when every check has passed.
 */
#include "game/replay/BestRun.h"

#include <cmath>
#include <cstring>

#include "game/replay/RunInput.h"

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'R', 'N'};
// Bytes, not characters. The writer cuts longer text to this length and the reader rejects a
// longer one; it also keeps the length within its single byte.
constexpr std::size_t kMaxText = 64;

// Appends to a borrowed vector, which must outlive the writer. Shifting makes the byte order the
// same on every machine: 0x01020304 is stored as 04 03 02 01.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : _out(out) {}
    void u8(uint8_t v) { _out.push_back(v); }
    void u16(uint16_t v) {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) {
        // Copies the float's bit pattern, so the value comes back exactly, without rounding.
        uint32_t u;
        std::memcpy(&u, &v, 4);
        u32(u);
    }
    void text(const std::string& s) {
        const std::size_t n = std::min(s.size(), kMaxText);
        u8(uint8_t(n));
        _out.insert(_out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void block(const std::vector<uint8_t>& b) {
        u32(static_cast<uint32_t>(b.size()));
        _out.insert(_out.end(), b.begin(), b.end());
    }

private:
    std::vector<uint8_t>& _out;
};

// Reads from borrowed bytes with a failure flag that sticks: after one short read, later reads
// give zero or empty values. decode can therefore read all fields in a row and test ok once at the
// end.
class Reader {
public:
    Reader(const uint8_t* data, std::size_t size) : _p(data), _n(size) {}
    bool ok() const { return _ok; }
    bool need(std::size_t n) {
        // _at never passes _n, so the subtraction cannot wrap; adding n to _at instead could
        // overflow where size_t is narrow.
        if (!_ok || _n - _at < n) _ok = false;
        return _ok;
    }
    uint8_t u8() { return need(1) ? _p[_at++] : 0; }
    uint16_t u16() {
        if (!need(2)) return 0;
        uint16_t v = uint16_t(_p[_at] | _p[_at + 1] << 8);
        _at += 2;
        return v;
    }
    uint32_t u32() {
        if (!need(4)) return 0;
        uint32_t v = uint32_t(_p[_at]) | uint32_t(_p[_at + 1]) << 8 | uint32_t(_p[_at + 2]) << 16 |
                     uint32_t(_p[_at + 3]) << 24;
        _at += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        uint32_t u = u32();
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    std::string text() {
        const std::size_t n = u8();
        if (n > kMaxText || !need(n)) {
            _ok = false;
            return std::string();
        }
        std::string s(reinterpret_cast<const char*>(_p + _at), n);
        _at += n;
        return s;
    }
    bool block(std::vector<uint8_t>& out) {
        const uint32_t n = u32();
        // The length is checked against the bytes left before anything is copied, so a damaged
        // length cannot cause a huge allocation.
        if (!need(n)) return false;
        out.assign(_p + _at, _p + _at + n);
        _at += n;
        return true;
    }
    std::size_t at() const { return _at; }

private:
    const uint8_t* _p;
    std::size_t _n;
    std::size_t _at = 0;
    bool _ok = true;
};

}  // namespace

uint32_t BestRun::crc32(const uint8_t* data, std::size_t size) {
    // The table is filled on the first call: each entry is the effect of one byte worked through
    // bit by bit, so the loop below needs one lookup per byte.
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A strict comparison: a finish in 3600 frames beats one in 3700, but equal runs do not beat each
// other.
bool BestRun::beats(const BestRun& other) const {
    if (finished != other.finished) return finished;
    if (finished) return frames < other.frames;
    return distance > other.distance;
}

bool BestRun::sameLevelAs(const BestRun& other) const {
    // The seed counts only for generated levels; premade ones with different seeds still match.
    return terrain == other.terrain && levelIndex == other.levelIndex && generated == other.generated &&
           (!generated || seed == other.seed);
}

std::vector<uint8_t> BestRun::encode() const {
    std::vector<uint8_t> out;
    out.reserve(64 + input.size() + poses.bytes().size());
    Writer w(out);
    for (char c : kMagic) w.u8(uint8_t(c));
    w.u16(kFormat);
    w.u32(contentVersion);
    // One bit per flag: a generated level that was finished without assist or crash gives 1 + 4 =
    // 5.
    w.u8(uint8_t((generated ? 1 : 0) | (assist ? 2 : 0) | (finished ? 4 : 0) | (crashed ? 8 : 0)));
    w.text(terrain);
    w.i32(levelIndex);
    w.u32(seed);
    w.text(heroId);
    w.i32(distance);
    w.f32(time);
    w.i32(coins);
    w.i32(pickups);
    w.i32(bonuses);
    w.u32(frames);
    w.block(input);
    w.u8(uint8_t(poses.partCount()));
    w.block(poses.bytes());
    // The checksum covers everything written so far, magic included, so it has to come last.
    w.u32(crc32(out.data(), out.size()));
    return out;
}

bool BestRun::decode(const std::vector<uint8_t>& bytes, BestRun& out, std::string& error) {
    // Cleared first, so a failed decode leaves a default run and not the caller's old one.
    out = BestRun();
    if (bytes.size() > kMaxFileBytes) {
        error = "it is larger than a run can be (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "it is not a Quorvel run";
        return false;
    }
    // Ten bytes are the magic (4), the format (2) and the checksum (4). With fewer, the size
    // passed to the reader below could wrap around.
    if (bytes.size() < 10) {
        error = "it is cut short";
        return false;
    }
    Reader r(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic - 4);
    const uint16_t format = r.u16();
    // Tested before the checksum, so a run of another format is reported as that and not as
    // damaged.
    if (format != kFormat) {
        error = "it has format " + std::to_string(format) + ", this game reads format " + std::to_string(kFormat);
        return false;
    }
    const uint32_t stored = uint32_t(bytes[bytes.size() - 4]) | uint32_t(bytes[bytes.size() - 3]) << 8 |
                            uint32_t(bytes[bytes.size() - 2]) << 16 | uint32_t(bytes[bytes.size() - 1]) << 24;
    if (crc32(bytes.data(), bytes.size() - 4) != stored) {
        error = "it is damaged or cut short (checksum mismatch)";
        return false;
    }
    BestRun run;
    run.contentVersion = r.u32();
    const uint8_t flags = r.u8();
    run.generated = flags & 1;
    run.assist = flags & 2;
    run.finished = flags & 4;
    run.crashed = flags & 8;
    run.terrain = r.text();
    run.levelIndex = r.i32();
    run.seed = r.u32();
    run.heroId = r.text();
    run.distance = r.i32();
    run.time = r.f32();
    run.coins = r.i32();
    run.pickups = r.i32();
    run.bonuses = r.i32();
    run.frames = r.u32();
    r.block(run.input);
    const int parts = r.u8();
    std::vector<uint8_t> poseBytes;
    r.block(poseBytes);
    // The reader must stop exactly at the checksum; unread bytes count as a broken layout just as
    // missing ones do.
    if (!r.ok() || r.at() != bytes.size() - sizeof kMagic - 4) {
        error = "its layout is broken";
        return false;
    }
    // A matching checksum does not prove sensible values. Unknown flag bits, a time that is not
    // finite, and a run both finished and crashed are refused here.
    if ((flags & ~0x0Fu) != 0 || run.terrain.empty() || run.levelIndex < 0 || run.frames > kMaxFrames ||
        run.distance < 0 || !std::isfinite(run.time) || run.time < 0.f || (run.finished && run.crashed)) {
        error = "its values are out of range";
        return false;
    }
    if (!RunInput::check(run.input.data(), run.input.size(), run.frames, error)) return false;
    if (!run.poses.assign(parts, std::move(poseBytes), error)) return false;
    out = std::move(run);
    return true;
}
