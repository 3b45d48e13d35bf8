// The best run on the race screen: kept at the end of a race, ridden along as
// a ghost that touches nothing, the gap on the HUD, the ghost and assist
// switches, and a finish with assist earning one star at most.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "ScreenFixture.h"
#include "engine/director/Director.h"
#include "engine/scene/GlyphLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/LevelDef.h"
#include "game/data/StoredKeys.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/replay/BestRun.h"
#include "game/replay/BestRunStore.h"
#include "game/replay/GhostRider.h"
#include "game/replay/RunSession.h"
#include "game/riders/BikeBase.h"

namespace {

class GhostRaceTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(eng::SettingsStore::getInstance()->open(data.path().string()));
    }
    // A flat level raced as a premade one, so its best run is kept.
    void flatLevel(int coins = 10) { useFlatLevel(coins).generated = false; }
    GameLayer* raceToTheEnd(Autopilot& pilot) {
        GameLayer* screen = startScreen();
        EXPECT_TRUE(runUntil([&] { return screen->getRaceState() == GameLayer::kFinished ||
                                          screen->getRaceState() == GameLayer::kFailed; },
                             6000, &pilot));
        return screen;
    }
    std::unique_ptr<Autopilot> pilot() {
        auto p = std::make_unique<Autopilot>(*eng::Director::getInstance()->getEventDispatcher());
        p->setViewSize(960.f, 540.f);
        return p;
    }
    testsupport::TempDir data{"tavrox-ghost"};
};

}  // namespace

TEST_F(GhostRaceTest, TheGhostRidesAtItsRecordedPosesAndTouchesNothing) {
    flatLevel();
    auto first = pilot();
    GameLayer* screen = raceToTheEnd(*first);
    ASSERT_EQ(screen->getRaceState(), GameLayer::kFinished);
    EXPECT_EQ(screen->getRunSession()->getGhost(), nullptr);  // nothing was kept before
    const uint32_t frames = screen->getRunSession()->recorder().frames();
    const int bodiesWithoutGhost = screen->getRaceWorld()->getWorld()->GetBodyCount();
    ASSERT_TRUE(std::filesystem::exists(data.file("run-" + screen->getCategory() + "-0.qvrun")));

    // The same rider again: the ghost is where the bike is, frame by frame.
    flatLevel();
    auto second = pilot();
    screen = startScreen();
    RunSession* runs = screen->getRunSession();
    GhostRider* ghost = runs->getGhost();
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(runs->getGapLabel(), nullptr);
    auto* bike = dynamic_cast<BikeBase*>(screen->getRaceWorld()->getHero());
    ASSERT_NE(bike, nullptr);
    ASSERT_EQ(int(ghost->getParts().size()), bike->getImageInfoCount());
    EXPECT_LT(ghost->getParts()[0]->getOpacity(), 255);
    int compared = 0;
    runUntil(
        [&] {
            if (screen->getRaceState() == GameLayer::kFinished) return true;
            const uint32_t f = runs->recorder().frames();
            if (f > 0 && f % PoseTrack::kFramesPerSample == 0) {
                // Sampled this frame, before the step: the bike's pictures are where they were drawn last.
                bike->setImagePositionsFromPhysicsBodies();
                for (int i = 0; i < bike->getImageInfoCount(); ++i) {
                    const eng::Sprite* live = bike->getRubeImageInfoAt(i)->sprite;
                    const eng::Sprite* shade = ghost->getParts()[std::size_t(i)];
                    EXPECT_NEAR(shade->getPositionX(), live->getPositionX(), 0.5f) << "part " << i << " frame " << f;
                    EXPECT_NEAR(shade->getPositionY(), live->getPositionY(), 0.5f) << "part " << i << " frame " << f;
                }
                float gap = 99.f;
                EXPECT_TRUE(runs->gapMetres(gap));
                EXPECT_NEAR(gap, 0.f, 0.05f);
                ++compared;
            }
            return false;
        },
        6000, second.get());
    EXPECT_GT(compared, 50);
    EXPECT_EQ(runs->getGapLabel()->getString(), "+0m");
    // The ghost added no body, and the race came out as the first one did.
    EXPECT_EQ(screen->getRaceWorld()->getWorld()->GetBodyCount(), bodiesWithoutGhost);
    EXPECT_EQ(runs->recorder().frames(), frames);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kFinished);
}

TEST_F(GhostRaceTest, TheGhostSwitchTurnsItOff) {
    flatLevel();
    auto first = pilot();
    raceToTheEnd(*first);
    eng::SettingsStore::getInstance()->setBoolForKey(StoredKeys::kGhost, false);
    flatLevel();
    GameLayer* screen = startScreen();
    EXPECT_EQ(screen->getRunSession()->getGhost(), nullptr);
    EXPECT_EQ(screen->getRunSession()->getGapLabel(), nullptr);
    EXPECT_NE(screen->getRunSession()->getBest(), nullptr);  // still kept, only not shown
}

TEST_F(GhostRaceTest, AnAssistedFinishEarnsOneStarAndIsKeptAsAssisted) {
    eng::SettingsStore::getInstance()->setBoolForKey(StoredKeys::kAssist, true);
    flatLevel(10);
    auto rider = pilot();
    GameLayer* screen = raceToTheEnd(*rider);
    ASSERT_EQ(screen->getRaceState(), GameLayer::kFinished);
    EXPECT_TRUE(screen->getRunSession()->isAssist());
    auto* bike = dynamic_cast<BikeBase*>(screen->getRaceWorld()->getHero());
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(bike->isAssist());
    EXPECT_GT(screen->getPickups(), 5);  // enough coins for two stars without assist
    EXPECT_EQ(screen->getStars(), 1);
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey(StoredKeys::stars(screen->getCategory(), 0)), 1);
    BestRun kept;
    std::string error;
    ASSERT_TRUE(BestRunStore::readFile(data.file("run-" + screen->getCategory() + "-0.qvrun"), kept, error)) << error;
    EXPECT_TRUE(kept.assist);
}
