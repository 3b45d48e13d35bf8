#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "game/replay/PoseTrack.h"

class BestRun;
class BikeBase;
namespace eng {
class Sprite;
}

// The best run riding along: a see-through copy of the ride's pictures put
// where the recorded poses say, frame by frame. It has no bodies, so it
// touches nothing. Added to the race world beside the bike.
class GhostRider : public eng::Node {
public:
    static constexpr uint8_t kOpacity = 110;

    // Null when the run's poses do not fit this ride (another picture count).
    static GhostRider* create(const BikeBase& bike, std::shared_ptr<const BestRun> run);

    // Moves every picture to its pose at `frame` (held at the last pose
    // after the run's end).
    void showFrame(float frame);
    // The followed body's x at `frame` (points); false without poses.
    bool xAt(float frame, float& x) const;
    const std::vector<eng::Sprite*>& getParts() const { return _parts; }

private:
    GhostRider() = default;
    using eng::Node::init;  // hidden on purpose: a ghost needs its run
    bool init(const BikeBase& bike, std::shared_ptr<const BestRun> run);

    std::shared_ptr<const BestRun> _run;
    std::vector<eng::Sprite*> _parts;  // children, one per picture of the ride
    std::vector<PoseTrack::Part> _pose;  // reused each frame
};
