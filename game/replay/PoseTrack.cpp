/*
 * Packs poses into byte records of one fixed size and unpacks them again, blending between
 * neighbours. begin sets the part count and empties the buffer, each add appends one record, and
 * poseAt turns a frame number into a record index plus a fraction. The part count fixes the record
 * size, so it must not change while records are held.
 */
#include "game/replay/PoseTrack.h"

#include <algorithm>
#include <cmath>

namespace {
// Body in 1/16 point, parts in 1/8 point from it, turns in 1/65536 of a circle.
constexpr float kBodyUnits = 16.f;
constexpr float kPartUnits = 8.f;
constexpr float kTurnUnits = 65536.f / 360.f;

void put32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
int32_t get32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

int32_t fixed32(float v, float units) {
    const float f = std::isfinite(v) ? std::round(v * units) : 0.f;
    return static_cast<int32_t>(std::clamp(f, -2.0e9f, 2.0e9f));
}
// In 1/8 point units the clamp keeps a part within about 4096 points of the body on each axis; a
// value that is not finite becomes 0.
int16_t fixed16(float v, float units) {
    const float f = std::isfinite(v) ? std::round(v * units) : 0.f;
    return static_cast<int16_t>(std::clamp(f, -32767.f, 32767.f));
}
// The angle is brought into one circle first: -90 becomes 270 and is stored as 49152. The mask
// wraps an angle that rounds up to 65536 back to 0.
uint16_t turn16(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    return static_cast<uint16_t>(static_cast<uint32_t>(std::lround(d * kTurnUnits)) & 0xFFFF);
}
// Turns the short way round: from 350 to 10 the difference of -340 becomes 20, so halfway is 360
// and not 180.
float lerpTurn(float a, float b, float t) {
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return a + d * t;
}
}  // namespace

void PoseTrack::begin(int parts, std::size_t samples) {
    _parts = std::clamp(parts, 0, kMaxParts);
    _data.clear();
    _data.reserve(samples * stride());
}

void PoseTrack::add(float x, float y, const Part* parts) {
    put32(_data, fixed32(x, kBodyUnits));
    put32(_data, fixed32(y, kBodyUnits));
    for (int i = 0; i < _parts; ++i) {
        put16(_data, static_cast<uint16_t>(fixed16(parts[i].x - x, kPartUnits)));
        put16(_data, static_cast<uint16_t>(fixed16(parts[i].y - y, kPartUnits)));
        put16(_data, turn16(parts[i].rotation));
    }
}

// The index must be below sampleCount(), as nothing is checked here. A null `parts` reads the body
// alone.
void PoseTrack::readSample(std::size_t index, float& x, float& y, Part* parts) const {
    const uint8_t* p = _data.data() + index * stride();
    x = float(get32(p)) / kBodyUnits;
    y = float(get32(p + 4)) / kBodyUnits;
    p += 8;
    for (int i = 0; i < _parts; ++i, p += 6) {
        if (!parts) continue;
        parts[i].x = x + float(static_cast<int16_t>(get16(p))) / kPartUnits;
        parts[i].y = y + float(static_cast<int16_t>(get16(p + 2))) / kPartUnits;
        parts[i].rotation = float(get16(p + 4)) / kTurnUnits;
    }
}

bool PoseTrack::poseAt(float frame, float& x, float& y, Part* parts) const {
    const std::size_t n = sampleCount();
    if (n == 0) return false;
    // Frame 4 gives 1.33, which is sample 1 blended a third of the way towards sample 2.
    float at = std::isfinite(frame) ? std::max(0.f, frame / float(kFramesPerSample)) : 0.f;
    at = std::min(at, float(n - 1));
    const auto i = static_cast<std::size_t>(at);
    const float t = at - float(i);
    readSample(i, x, y, parts);
    // The last sample has no record after it to blend with.
    if (i + 1 >= n || t <= 0.f) return true;
    // Two samples' worth of parts on the stack would limit the ride; blend in place.
    float x2 = 0.f, y2 = 0.f;
    const uint8_t* p = _data.data() + (i + 1) * stride();
    x2 = float(get32(p)) / kBodyUnits;
    y2 = float(get32(p + 4)) / kBodyUnits;
    p += 8;
    for (int k = 0; parts && k < _parts; ++k, p += 6) {
        const float px = x2 + float(static_cast<int16_t>(get16(p))) / kPartUnits;
        const float py = y2 + float(static_cast<int16_t>(get16(p + 2))) / kPartUnits;
        const float pr = float(get16(p + 4)) / kTurnUnits;
        parts[k].x += (px - parts[k].x) * t;
        parts[k].y += (py - parts[k].y) * t;
        parts[k].rotation = lerpTurn(parts[k].rotation, pr, t);
    }
    x += (x2 - x) * t;
    y += (y2 - y) * t;
    return true;
}

bool PoseTrack::xAt(float frame, float& x) const {
    float y = 0.f;
    return poseAt(frame, x, y, nullptr);
}

// A bad part count leaves the track as it was; a bad size leaves it empty with the new count.
bool PoseTrack::assign(int parts, std::vector<uint8_t> data, std::string& error) {
    if (parts < 0 || parts > kMaxParts) {
        error = "its ghost has " + std::to_string(parts) + " parts";
        return false;
    }
    _parts = parts;
    if (data.size() % stride() != 0) {
        error = "its ghost poses do not fill whole samples";
        _data.clear();
        return false;
    }
    _data = std::move(data);
    return true;
}
