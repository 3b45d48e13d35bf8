// The bare race: how its outcome is recorded, and whole races on small
// hand-made levels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "RaceFixture.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/TerrainSectionDef.h"
#include "game/race/InGameLayer.h"
#include "game/race/RaceResult.h"
#include "game/race/RaceRunner.h"
#include "game/riders/BikeBase.h"
#include "game/world/GameObject.h"

namespace {

// Builds small levels from generated scene files and feeds the race by hand, through touches or
// posted notifications, instead of through an autopilot.
class RaceRunnerTest : public RaceFixture {
protected:
    // Two flat sections: `coins` bonuses on the first, the finish line on
    // the second.
    std::unique_ptr<LevelDef> flatRace(int coins) {
        // A finishAt of 0 leaves the finish line out of this section. The second section has it at
        // x = 30, which is 80 + 30 = 110 m from the start of the race.
        writeAsset("scenes/straight.json", flatSection(80.f, -0.2f, coins, 0.f));
        writeAsset("scenes/finish.json", flatSection(60.f, -0.2f, 0, 30.f));
        auto level = std::make_unique<LevelDef>();
        level->heroId = "motoxo";
        for (const char* file : {"scenes/straight.json", "scenes/finish.json"}) {
            auto section = std::make_unique<TerrainSectionDef>();
            section->jsonfile = file;
            section->imgfile = "images/terrain/meadow_ground.png";
            level->sections.push_back(std::move(section));
        }
        return level;
    }

    // The scene is only applied by the next frame(), so callers step one frame before they use the
    // race world. The returned pointer is to a child of the scene, and the caller does not own it.
    RaceRunner* start(LevelDef& level) {
        RaceRunner* runner = RaceRunner::create(level);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(runner);
        show(scene);
        return runner;
    }

    // One finger goes down near the right edge of the 960 wide view and no end event follows, so
    // the throttle stays held for the rest of the race.
    void holdThrottle() {
        const intptr_t id = 7;
        const float x = 900.f, y = 270.f;
        eng::Director::getInstance()->getEventDispatcher()->handleTouchesBegin(1, &id, &x, &y);
    }

    // A coin bonus stand-in worth `value`.
    static eng::RefPtr<GameObject> coin(int value) {
        eng::RefPtr<GameObject> object(GameObject::create());
        object->setCoinValue(value);
        return object;
    }
};

}  // namespace

// Floats are rounded for the line: 123.46 prints as 123.5 and 12.3456 as 12.35. The bonuses field
// joins two counts, 4 picked up out of 9.
TEST_F(RaceRunnerTest, ResultLineHasEveryField) {
    RaceResult r;
    r.finished = true;
    r.distance = 123.46f;
    r.finish = 130.f;
    r.coins = 40;
    r.pickups = 4;
    r.bonuses = 9;
    r.time = 12.3456f;
    r.frames = 741;
    EXPECT_EQ(r.line(),
              "race-result finished=1 crashed=0 distance=123.5 finish=130.0 coins=40 bonuses=4/9 "
              "time=12.35 frames=741");
}

TEST_F(RaceRunnerTest, FirstOutcomeWinsAndLaterNewsIsIgnored) {
    auto level = flatRace(0);
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    auto worth = coin(10);

    RaceRunner* runner = start(*level);
    for (int i = 0; i < 3; ++i) frame();
    center->postNotification(InGameLayer::kCoinPickedUp, worth.get());
    // The crash comes before the finish and the second coin, so it settles the race: one pickup
    // worth 10 stays on the books.
    center->postNotification(RaceRunner::kHeroFailed, nullptr);
    center->postNotification(InGameLayer::kFinishLineTouched, nullptr);
    center->postNotification(InGameLayer::kCoinPickedUp, worth.get());
    for (int i = 0; i < 3; ++i) frame();
    RaceResult r = runner->result();
    EXPECT_TRUE(runner->isOver());
    EXPECT_TRUE(r.crashed);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.pickups, 1);
    EXPECT_EQ(r.coins, 10);
    // Six frames have run by now, but counting stopped at the crash after the third, which gives a
    // time of 3 / 60 = 0.05 s.
    EXPECT_EQ(r.frames, 3);
    EXPECT_NEAR(r.time, 3.f / 60.f, 1e-5f);

    // A second race with the two outcomes in the opposite order shows that the first one posted
    // decides, not that a crash outranks a finish.
    runner = start(*level);
    frame();
    center->postNotification(InGameLayer::kFinishLineTouched, nullptr);
    center->postNotification(RaceRunner::kHeroFailed, nullptr);
    EXPECT_TRUE(runner->result().finished);
    EXPECT_FALSE(runner->result().crashed);
}

TEST_F(RaceRunnerTest, LevelWithoutSectionsIsOverAtOnce) {
    LevelDef empty;
    RaceRunner* runner = start(empty);
    // No frame has run yet, so the race must already be over once it is created and added to its
    // scene. The frame below must not raise the count from 0.
    EXPECT_TRUE(runner->isOver());
    EXPECT_EQ(runner->getRaceWorld(), nullptr);
    frame();
    RaceResult r = runner->result();
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.frames, 0);
    EXPECT_TRUE(logged("no sections"));
}

// Full throttle on the flat: the bike picks up the coins in its way, loads
// the finish section on the way and touches the line.
TEST_F(RaceRunnerTest, ThrottleHeldRidesToTheFinishCollectingCoins) {
    auto level = flatRace(5);
    RaceRunner* runner = start(*level);
    frame();
    ASSERT_NE(runner->getRaceWorld(), nullptr);
    holdThrottle();
    int frames = 0;
    // The cap of 3000 frames is 50 s of race time; a bike that gets stuck then fails the
    // expectations below instead of looping forever.
    while (!runner->isOver() && frames < 3000) {
        frame();
        ++frames;
    }
    RaceResult r = runner->result();
    EXPECT_TRUE(r.finished) << allLogs();
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.pickups, 5);
    // Five coins at 10 each.
    EXPECT_EQ(r.coins, 50);
    EXPECT_EQ(r.bonuses, 5);
    // The line stands 30 m into the second section, which starts at 80 m.
    EXPECT_NEAR(r.finish, 110.f, 0.5f);
    EXPECT_GT(r.distance, 100.f);
    // The extra frame is the one stepped before the throttle was held; the loop counter does not
    // include it.
    EXPECT_EQ(r.frames, frames + 1);
    EXPECT_NEAR(r.time, float(r.frames) / 60.f, 0.01f);
}

// Turned upside down and dropped, the rider hits the ground head first: the
// race is lost, reported exactly once.
TEST_F(RaceRunnerTest, BikeDroppedUpsideDownCrashesOnce) {
    auto level = flatRace(0);
    RaceRunner* runner = start(*level);
    frame();
    InGameLayer* world = runner->getRaceWorld();
    ASSERT_NE(world, nullptr);
    auto* bike = dynamic_cast<BikeBase*>(world->getHero());
    ASSERT_NE(bike, nullptr);

    int failures = 0;
    // Only the address of this variable matters: it identifies the observer when it is added and
    // removed.
    int watcher = 0;
    eng::NotificationCenter::getInstance()->addObserver(&watcher, RaceRunner::kHeroFailed,
                                                        [&](eng::Ref*) { ++failures; });
    // Half a turn about a point 2.5 m above the bike: every dynamic body of the world is the bike's.
    const b2Vec2 pivot = bike->getLeanBody()->GetPosition() + b2Vec2(0.f, 2.5f);
    for (b2Body* b = world->getWorld()->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody) continue;
        const b2Vec2 d = b->GetPosition() - pivot;
        // A half turn maps each position to its mirror point through the pivot, so the parts keep
        // their places relative to one another. The lean body sits at d = (0, -2.5) and lands at
        // pivot + (0, 2.5), 5 m above where it was.
        b->SetTransform(pivot - d, b->GetAngle() + b2_pi);
        // Without this, the parts would keep the velocities they had before the turn, which no
        // longer suit their new positions.
        b->SetLinearVelocity(b2Vec2_zero);
        b->SetAngularVelocity(0.f);
    }
    // 240 frames are 4 s, enough for the fall and for further frames after the crash in which a
    // second report would show up in the count.
    for (int i = 0; i < 240; ++i) frame();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(runner->result().crashed);
    EXPECT_FALSE(bike->isAlive());
    // The callback refers to the local failures counter, so it must be gone before this function
    // returns.
    eng::NotificationCenter::getInstance()->removeAllObservers(&watcher);
}
