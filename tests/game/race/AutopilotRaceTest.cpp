// Whole races on the shipped levels, driven by the autopilot through the
// same touch and tilt paths a player uses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RaceFixture.h"
#include "engine/director/Director.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/TerrainSectionDef.h"
#include "game/race/Autopilot.h"
#include "game/race/InGameLayer.h"
#include "game/race/RaceResult.h"
#include "game/race/RaceRunner.h"
#include "game/riders/BikeBase.h"

namespace {

// Plenty for four sections and a finish at a steady pace.
constexpr int kFrameLimit = 12000;

// race() drives one level and only reports; expectFinished() adds the checks for levels that must
// be won. The random-level test calls race() itself, because there a single loss is tolerated.
class AutopilotRaceTest : public RaceFixture {
protected:
    // Runs until the runner is over or the frame limit is reached. At the limit the result is
    // returned as it stands, so callers have to look at its finished flag. Progress is appended to
    // trail, which is not cleared first.
    RaceResult race(LevelDef& level, std::string& trail) {
        RaceRunner* runner = RaceRunner::create(level);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(runner);
        show(scene);
        Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher());
        pilot.setViewSize(960.f, 540.f);
        for (int i = 0; i < kFrameLimit && !runner->isOver(); ++i) {
            frame(&pilot, runner->getRaceWorld());
            // One mark every 300 frames, starting with frame 0, so a race that uses up all 12000
            // frames leaves at most 40 marks. They show where a rider got stuck.
            if (i % 300 == 0 && runner->getRaceWorld()) {
                trail += " " + std::to_string(runner->getRaceWorld()->getHeroTraveledDistance() / 10) + "m";
            }
        }
        return runner->result();
    }

    static std::string describe(const LevelDef& level) {
        std::string all;
        for (const auto& s : level.sections) all += " " + s->jsonfile;
        return all;
    }

    void expectFinished(LevelDef& level) {
        std::string trail;
        RaceResult r = race(level, trail);
        // Finished and crashed are separate flags and both are checked without stopping the test,
        // so a failure shows the whole picture: result, section files and progress.
        EXPECT_TRUE(r.finished) << r.line() << "\nlevel:" << describe(level) << "\nprogress:" << trail;
        EXPECT_FALSE(r.crashed) << r.line() << "\nlevel:" << describe(level) << "\nprogress:" << trail;
        EXPECT_GT(r.finish, 0.f);
        EXPECT_GE(r.pickups, 0);
        EXPECT_LE(r.pickups, r.bonuses);
    }
};

// The parameter is the index of the level within the current category.
class PremadeLevelRace : public AutopilotRaceTest, public ::testing::WithParamInterface<int> {};


}  // namespace

TEST_F(AutopilotRaceTest, DrivesThroughThePlayersInputPaths) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    LevelDef* level = catalogue->getCurrentLevel(false);
    RaceRunner* runner = RaceRunner::create(*level);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(runner);
    show(scene);
    frame();
    auto* bike = dynamic_cast<BikeBase*>(runner->getRaceWorld()->getHero());
    ASSERT_NE(bike, nullptr);
    Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher());
    pilot.setViewSize(960.f, 540.f);
    for (int i = 0; i < 30; ++i) frame(&pilot, runner->getRaceWorld());
    // The pilot's decision and the bike's own touch state are checked together: the first shows
    // what was wanted, the second that it arrived through the event dispatcher.
    EXPECT_TRUE(pilot.lastDecision().throttle);
    EXPECT_TRUE(bike->isRightTouchHeld());
    EXPECT_FALSE(bike->isLeftTouchHeld());
    EXPECT_EQ(bike->getDriveState(), BikeBase::kDriving);

    // Letting go has to reach the bike as well; one frame without the pilot follows so that the
    // drive state can change.
    pilot.release();
    frame();
    EXPECT_FALSE(bike->isRightTouchHeld());
    EXPECT_NE(bike->getDriveState(), BikeBase::kDriving);
}

// The careless rider holds the throttle whatever the bike does: no lean, no
// brake, even when the careful one would have let go.
TEST_F(AutopilotRaceTest, CarelessRiderOnlyHoldsTheThrottle) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    LevelDef* level = GameSettingsSingleton::getInstance()->getCurrentLevel(false);
    RaceRunner* runner = RaceRunner::create(*level);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(runner);
    show(scene);
    frame();
    auto* bike = dynamic_cast<BikeBase*>(runner->getRaceWorld()->getHero());
    ASSERT_NE(bike, nullptr);
    Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher(), Autopilot::Style::Careless);
    EXPECT_EQ(pilot.style(), Autopilot::Style::Careless);
    pilot.setViewSize(960.f, 540.f);
    bool leaned = false;
    // A careless rider may well crash, so the bike's death ends the loop without failing the test.
    for (int i = 0; i < 600 && bike->isAlive(); ++i) {
        frame(&pilot, runner->getRaceWorld());
        EXPECT_TRUE(pilot.lastDecision().throttle);
        EXPECT_FALSE(pilot.lastDecision().brake);
        // Leaning is gathered into one flag and checked after the loop, which gives one failure
        // instead of up to 600.
        leaned = leaned || pilot.lastDecision().tilt != 0.f;
        EXPECT_TRUE(bike->isRightTouchHeld());
        EXPECT_FALSE(bike->isLeftTouchHeld());
    }
    EXPECT_FALSE(leaned);
}

TEST_P(PremadeLevelRace, AutopilotFinishes) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    // Stops here if the catalogue is too short, before the index is put to use.
    ASSERT_GT(catalogue->levels.size(), size_t(GetParam()));
    // The choice goes through the shared settings, so it must be made before getCurrentLevel()
    // reads it. The check on generated then makes sure that a premade level was picked.
    CommonSettings::getInstance()->setCurrentLevelIndex(catalogue->getCurrentCategory(), GetParam());
    LevelDef* level = catalogue->getCurrentLevel(false);
    ASSERT_FALSE(level->generated);
    expectFinished(*level);
}

INSTANTIATE_TEST_SUITE_P(Level, PremadeLevelRace, ::testing::Values(0, 1, 2));

// Random levels ask for skill now: the careful rider may lose one in a
// while, never more than one of these twelve.
TEST_F(AutopilotRaceTest, AutopilotFinishesNearlyEveryRandomLevel) {
    if (!haveRaceContent()) GTEST_SKIP() << "section scene files not there yet";
    int finished = 0, raced = 0;
    std::string lost;
    for (int sections = 1; sections <= 4; ++sections) {
        for (int seed : {11, 22, 33}) {
            // Seeding before each level makes it repeatable and independent of the random numbers
            // used up by earlier races.
            eng::Random::seed(uint64_t(seed));
            auto level = GameSettingsSingleton::getInstance()->getRandomGenLevel(sections, "meadow", false);
            // The level has one section more than asked for: 1 gives 2, and 4 gives 5.
            ASSERT_EQ(level->sections.size(), size_t(sections + 1));
            level->heroId = "motoxo";
            std::string trail;
            const RaceResult r = race(*level, trail);
            ++raced;
            EXPECT_LE(r.pickups, r.bonuses);
            // Reaching the finish is not enough: a race that also counts as crashed goes on the
            // lost list.
            if (r.finished && !r.crashed) {
                ++finished;
            } else {
                lost += "\n" + r.line() + "\nlevel:" + describe(*level) + "\nprogress:" + trail;
            }
        }
    }
    // Four lengths times three seeds make 12 races, so at least 11 must be won; the message
    // describes each lost one.
    EXPECT_GE(finished, raced - 1) << lost;
}
