/*
 * Receives the race's controls frame by frame, swaps in played-back ones if a stream is set, and
 * records the result with a pose every few frames. begin must come before the first onControls,
 * since it sets the frame limit and sizes the pose buffers.
 */
#include "game/replay/RunRecorder.h"

#include <cmath>

#include "engine/scene/Sprite.h"
#include "game/riders/BikeBase.h"
#include "game/world/WorldUnits.h"

void RunRecorder::begin(BikeBase* bike, uint32_t maxFrames) {
    _bike = bike;
    _frames = 0;
    _maxFrames = maxFrames;
    _overLong = false;
    _input.clear();
    _input.reserve(kReservedFrames / 2);
    const int parts = bike ? bike->getImageInfoCount() : 0;
    _poses.begin(parts, kReservedFrames / PoseTrack::kFramesPerSample + 1);
    _parts.assign(static_cast<std::size_t>(_poses.partCount()), PoseTrack::Part());
}

void RunRecorder::playBack(const std::vector<uint8_t>* input) {
    _playback = input;
    _reader = input ? RunInputReader(input->data(), input->size()) : RunInputReader();
}

void RunRecorder::onControls(RiderControls& controls) {
    if (_playback) {
        RiderControls recorded;
        controls = _reader.next(recorded) ? recorded : RiderControls();
    }
    // The swap above has already happened, so playback carries on past the limit while recording
    // stops.
    if (_frames >= _maxFrames) {
        _overLong = true;
        return;
    }
    // Sampling comes before the count goes up, so sample k belongs to frame 3k, as poseAt expects.
    if (_frames % PoseTrack::kFramesPerSample == 0) samplePose();
    _input.append(controls);
    ++_frames;
}

void RunRecorder::samplePose() {
    if (!_bike) return;
    const int n = _poses.partCount();
    for (int i = 0; i < n; ++i) {
        PoseTrack::Part& part = _parts[static_cast<std::size_t>(i)];
        const RUBEImageInfo* info = _bike->getRubeImageInfoAt(i);
        if (!info) continue;
        if (info->body) {
            const b2Vec2 p = info->body->GetPosition();
            const float a = info->body->GetAngle();
            const float c = std::cos(a), s = std::sin(a);
            const b2Vec2& k = info->center;
            // Turns the picture's centre by the body's angle, then adds the body's place: centre
            // (1, 0), a quarter turn and a body at (5, 2) give (5, 3) metres before scaling.
            part.x = (c * k.x - s * k.y + p.x) * world_units::kPointsPerMetre;
            part.y = (s * k.x + c * k.y + p.y) * world_units::kPointsPerMetre;
            part.rotation = (-info->angle - a) * world_units::kDegreesPerRadian;
        } else if (info->sprite) {
            part.x = info->sprite->getPositionX();
            part.y = info->sprite->getPositionY();
            part.rotation = info->sprite->getRotation();
        }
    }
    const eng::Vec2 at = _bike->getFollowBodyPosition();
    _poses.add(at.x, at.y, _parts.data());
}
