// The race screen's frames allocate nothing once the race runs: HUD
// read-outs, background, weather, the rider's first touch, the first scroll,
// the throttle's smoke and the engine's sounds from the very first frames.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "ScreenFixture.h"
#include "engine/director/Director.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/ParallaxsDef.h"
#include "game/data/TerrainSectionDef.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "tests/support/AllocationCounter.h"

namespace {

// Lets the autopilot ride a flat level with rain and a background, and counts the heap allocations
// made during each frame. Frames in which a body, a joint, a child node or the current section
// changes are left out; the others have to add up to zero. Counting starts with the first frame
// after the screen is up.
class RaceScreenAllocationTest : public ScreenFixture {};

// Picks the first background that has nodes, or null when there is none. The catalogue keeps
// holding it.
ParallaxsDef* anyBackground() {
    for (auto& entry : GameSettingsSingleton::getInstance()->parallaxes)
        if (entry.second && !entry.second->nodes.empty()) return entry.second;
    return nullptr;
}

}  // namespace

TEST_F(RaceScreenAllocationTest, FramesInWhichNothingComesOrGoesAllocateNothing) {
    LevelDef& level = useFlatLevel(0);
    ParallaxsDef* background = anyBackground();
    ASSERT_NE(background, nullptr);
    // Set before the screen is started, so that the race is built with the background and the rain
    // already in its sections.
    for (auto& section : level.sections) {
        section->parallax = background;
        section->weather = 1;  // rain
    }
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getRaceWorld(), nullptr);
    Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher());
    pilot.setViewSize(960.f, 540.f);

    // From the race's first frame on: no warm-up.
    int steadyFrames = 0, framesAllocating = 0;
    long allocations = 0;
    for (int i = 0; i < 400 && screen->getRaceState() == GameLayer::kRacing; ++i) {
        InGameLayer* world = screen->getRaceWorld();
        b2World* physics = world->getWorld();
        const int bodies = physics->GetBodyCount(), joints = physics->GetJointCount();
        // Box2D puts a new body at the head of its list, so a changed head reveals a body made in
        // the same frame as another was destroyed, which leaves the count as it was.
        const b2Body* firstBody = physics->GetBodyList();
        const std::size_t children = world->getChildrenCount(), screenChildren = screen->getChildrenCount();
        const int section = world->getCurrentSection();
        // Made after the snapshots and read straight after the frame, so only the frame's own
        // allocations are counted.
        testsupport::AllocationCounter counter;
        frame(&pilot);
        const long made = counter.count();
        if (physics->GetBodyCount() != bodies || physics->GetJointCount() != joints ||
            physics->GetBodyList() != firstBody || world->getChildrenCount() != children ||
            screen->getChildrenCount() != screenChildren || world->getCurrentSection() != section)
            continue;
        ++steadyFrames;
        allocations += made;
        framesAllocating += made > 0;
    }
    // At least 301 of the 400 possible frames must have counted; otherwise a race that ended early
    // could pass with hardly anything measured.
    EXPECT_GT(steadyFrames, 300);
    EXPECT_EQ(allocations, 0) << "in " << framesAllocating << " of " << steadyFrames << " steady frames";
    EXPECT_GT(screen->getRaceWorld()->getHeroTraveledDistance(), 100) << "the bike never got going";
}
