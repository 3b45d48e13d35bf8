#pragma once
#include <cstdint>
#include <vector>

#include "game/replay/PoseTrack.h"
#include "game/replay/RunInput.h"
#include "game/riders/RiderControlsTap.h"

class BikeBase;

// Sits on the bike's controls for a whole race: keeps every frame's controls
// and, every few frames, the pose of each of the ride's pictures. Given a
// recorded stream to play back, it puts those controls in place of the
// player's first (and records them all the same). Room for a long race is
// taken up front, so a frame allocates nothing.
class RunRecorder : public RiderControlsTap {
public:
    // Frames the buffers are sized for at the start: five minutes.
    static constexpr uint32_t kReservedFrames = 5u * 60u * 60u;

    void begin(BikeBase* bike, uint32_t maxFrames);
    // Plays these controls back from the next frame on (not copied: the
    // stream must outlive the race). After its end the bike coasts.
    void playBack(const std::vector<uint8_t>* input);
    bool isPlayingBack() const { return _playback != nullptr; }

    void onControls(RiderControls& controls) override;

    uint32_t frames() const { return _frames; }
    // More frames than a kept run may have: the race is not kept.
    bool isOverLong() const { return _overLong; }
    const RunInput& input() const { return _input; }
    const PoseTrack& poses() const { return _poses; }

private:
    void samplePose();

    BikeBase* _bike = nullptr;
    uint32_t _frames = 0;
    uint32_t _maxFrames = 0;
    bool _overLong = false;
    RunInput _input;
    PoseTrack _poses;
    std::vector<PoseTrack::Part> _parts;
    const std::vector<uint8_t>* _playback = nullptr;
    RunInputReader _reader;
};
