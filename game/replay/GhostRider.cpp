/*
 * Builds one tinted sprite for each picture of the live ride and moves them to poses read from a
 * recorded run. init copies the look of the live sprites once; showFrame afterwards changes
 * position and rotation only. Index i must mean the same picture in the bike, in _parts and in the
 * recorded poses.
 */
#include "game/replay/GhostRider.h"

#include <utility>

#include "engine/scene/Sprite.h"
#include "game/replay/BestRun.h"
#include "game/riders/BikeBase.h"

namespace {
// A pale blue wash keeps the ghost apart from the player's own colours.
const eng::Color3B kGhostTint(170, 210, 255);
}  // namespace

GhostRider* GhostRider::create(const BikeBase& bike, std::shared_ptr<const BestRun> run) {
    auto* ghost = new GhostRider();
    if (!ghost->init(bike, std::move(run))) {
        delete ghost;
        return nullptr;
    }
    ghost->autorelease();
    return ghost;
}

bool GhostRider::init(const BikeBase& bike, std::shared_ptr<const BestRun> run) {
    if (!eng::Node::init() || !run || run->poses.empty()) return false;
    const int n = bike.getImageInfoCount();
    // poseAt writes partCount() entries into _pose, so with another count it could run past the
    // buffer.
    if (n != run->poses.partCount()) return false;
    _run = std::move(run);
    _parts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const RUBEImageInfo* info = bike.getRubeImageInfoAt(i);
        eng::Sprite* live = info ? info->sprite : nullptr;
        // A picture without a live sprite still gets a hidden one, which keeps the later indexes
        // in step with the recorded parts.
        eng::Sprite* part = live ? eng::Sprite::createWithTexture(live->getTexture(), live->getTextureRect())
                                 : eng::Sprite::create();
        if (!part) return false;
        if (live) {
            part->setScaleX(live->getScaleX());
            part->setScaleY(live->getScaleY());
            part->setFlippedX(live->isFlippedX());
            part->setAnchorPoint(live->getAnchorPoint());
            part->setVisible(live->isVisible());
        } else {
            part->setVisible(false);
        }
        part->setColor(kGhostTint);
        part->setOpacity(kOpacity);
        addChild(part, live ? live->getLocalZOrder() : 0);
        _parts.push_back(part);
    }
    // Must be sized before showFrame, which hands its storage to poseAt.
    _pose.assign(_parts.size(), PoseTrack::Part());
    showFrame(0.f);
    return true;
}

void GhostRider::showFrame(float frame) {
    float x = 0.f, y = 0.f;
    if (!_run || !_run->poses.poseAt(frame, x, y, _pose.data())) return;
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        _parts[i]->setPosition(_pose[i].x, _pose[i].y);
        _parts[i]->setRotation(_pose[i].rotation);
    }
}

bool GhostRider::xAt(float frame, float& x) const { return _run && _run->poses.xAt(frame, x); }
