#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where the bike and rider were, every few frames of a race: the followed
// body's position and, for each picture of the ride, its place relative to
// that body and its rotation. A ghost is drawn from it, in between samples
// by interpolation. Stored compactly: 8 bytes a sample for the body, 6 a part.
class PoseTrack {
public:
    struct Part {
        float x = 0.f, y = 0.f;  // points, in the race world
        float rotation = 0.f;    // degrees, clockwise as sprites turn
    };

    static constexpr int kFramesPerSample = 3;
    static constexpr int kMaxParts = 64;

    // Starts afresh for a ride of `parts` pictures; room for `samples` samples.
    void begin(int parts, std::size_t samples);
    int partCount() const { return _parts; }
    std::size_t sampleCount() const { return _parts >= 0 && stride() ? _data.size() / stride() : 0; }
    bool empty() const { return sampleCount() == 0; }

    // One sample: the followed body at (x, y) points and the parts (partCount()).
    void add(float x, float y, const Part* parts);

    // Pose at a frame (samples are frames 0, 3, 6, ...), the last one after the
    // end. False when there is none. `parts` gets partCount() entries.
    bool poseAt(float frame, float& x, float& y, Part* parts) const;
    // The followed body's x (points) at a frame.
    bool xAt(float frame, float& x) const;

    const std::vector<uint8_t>& bytes() const { return _data; }
    // A stored track; false with the reason when its size does not fit.
    bool assign(int parts, std::vector<uint8_t> data, std::string& error);

private:
    std::size_t stride() const { return 8 + 6 * static_cast<std::size_t>(_parts); }
    void readSample(std::size_t index, float& x, float& y, Part* parts) const;

    int _parts = 0;
    std::vector<uint8_t> _data;
};
