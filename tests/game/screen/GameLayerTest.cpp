// The race screen: HUD, flow from start to the game-over dialog, scoring,
// stored results, pause and the scenery of the sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "ScreenFixture.h"
#include "tests/support/TempDir.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/GlyphLabel.h"
#include "engine/scene/Label.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/ParallaxsDef.h"
#include "game/data/StoredKeys.h"
#include "game/data/TerrainSectionDef.h"
#include "game/dialogs/GameOver.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/riders/BikeBase.h"
#include "game/selection/SelectionsQuorvelCategoryWrapper.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusNavigator.h"
#include "game/world/EnterTerrainSectionData.h"
#include "game/world/GameObject.h"
#include "game/world/parallax/InfiniteParallaxLayer.h"
#include "game/world/terrain/Terrain.h"

namespace {

// Upper bound for a race driven by the autopilot, so a rider that gets stuck fails the test
// instead of hanging it. At 60 frames a second this is 100 s of race time.
constexpr int kFrameLimit = 6000;

// Counts direct children by adding each comparison as 0 or 1. getChildByTag could not tell one
// dialog from two, which is what the "opens once" checks need.
int childrenTagged(eng::Node* parent, int tag) {
    int n = 0;
    for (eng::Node* child : parent->getChildren()) n += child->getTag() == tag;
    return n;
}

// Drives the race screen mostly through notifications, so a test can reach a finish or a fall
// without riding there. Observers are registered under this and coins are held in a member;
// TearDown drops both before the base fixture shuts down.
class GameLayerTest : public ScreenFixture {
protected:
    // The tests count on observers having run when this returns: many read the new race state on
    // the next line, with no frame in between.
    void post(const char* name, eng::Ref* sender = nullptr) {
        eng::NotificationCenter::getInstance()->postNotification(name, sender);
    }
    // A coin bonus stand-in worth `value`, kept alive by the test.
    eng::Ref* coin(int value) {
        GameObject* object = GameObject::create();
        object->setCoinValue(value);
        _coins.emplace_back(object);
        return object;
    }
    // One post per coin, each with its own object, so both the number of pick-ups and their worth
    // add up: pickUp(8, 25) means 8 pick-ups and 200 coins.
    void pickUp(int count, int value) {
        for (int i = 0; i < count; ++i) post(InGameLayer::kCoinPickedUp, coin(value));
    }
    // Counts "game over" posts from now on.
    void watchGameOver() {
        eng::NotificationCenter::getInstance()->addObserver(this, GameLayer::kGameOver,
                                                            [this](eng::Ref*) { ++gameOvers; });
    }
    void TearDown() override {
        // The callbacks capture this, and one test's callback also refers to a local variable, so
        // they are removed before anything else is torn down.
        eng::NotificationCenter::getInstance()->removeAllObservers(this);
        _coins.clear();
        ScreenFixture::TearDown();
    }
    // Returns a readable placeholder when there is no dialog, so a failed comparison prints what
    // is wrong instead of dereferencing null.
    static std::string title(GameLayer* screen) {
        auto* dialog = dynamic_cast<GameOver*>(screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG));
        return dialog ? dialog->getTitle() : std::string("<no game-over dialog>");
    }
    const std::string& terrain() const { return _terrain; }
    // A background of the game data with at least one layer, or null.
    static ParallaxsDef* anyBackground() {
        // Takes the first fitting entry in iteration order, so tests must not count on a
        // particular background.
        for (auto& entry : GameSettingsSingleton::getInstance()->parallaxes)
            if (entry.second && !entry.second->nodes.empty()) return entry.second;
        return nullptr;
    }
    void SetUp() override {
        ScreenFixture::SetUp();
        // Kept as a copy because the category is part of the stored keys: with it a test builds
        // the same keys for stars and distance that the screen writes.
        _terrain = GameSettingsSingleton::getInstance()->getCurrentCategory();
    }

    int gameOvers = 0;

private:
    std::vector<eng::RefPtr<GameObject>> _coins;
    std::string _terrain;
};

}  // namespace

// Rides a whole race with the autopilot: the HUD is compared with the world during the ride, then
// the finish, the stored results and the coin balance are checked against the screen's own
// counters.
TEST_F(GameLayerTest, AutopilotRaceShowsTheHudAndEndsInOneFinishDialog) {
    LevelDef& level = useFlatLevel(10);
    ParallaxsDef* background = anyBackground();
    ASSERT_NE(background, nullptr);
    // Both the parallax layer and its first child are read again after the race, so no section may
    // bring in a different background on the way.
    for (auto& section : level.sections) section->parallax = background;
    // A balance other than zero shows that the coin label adds the run's coins to what the player
    // already had.
    GameSettingsSingleton::getInstance()->setAvailableCoins(40);
    watchGameOver();
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getParallaxLayer(), nullptr);
    ASSERT_GT(screen->getParallaxLayer()->getChildrenCount(), 0u);
    eng::Node* firstLayer = screen->getParallaxLayer()->getChildren()[0];
    ASSERT_FALSE(firstLayer->getChildren().empty());
    // Remembered so that the end of the test can tell whether the tiles moved during the ride.
    const float tileStartX = firstLayer->getChildren()[0]->getPositionX();
    EXPECT_EQ(screen->getRaceState(), GameLayer::kRacing);
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_RACE_WORLD), screen->getRaceWorld());
    ASSERT_NE(screen->getChildByTag(GameLayer::TAG_PAUSE_MENU), nullptr);
    EXPECT_EQ(childrenTagged(screen, GameLayer::TAG_HUD_ICON), 2);
    ASSERT_NE(screen->getDistanceLabel(), nullptr);
    ASSERT_NE(screen->getCoinLabel(), nullptr);
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_DISTANCE_LABEL), screen->getDistanceLabel());
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_COIN_LABEL), screen->getCoinLabel());
    ASSERT_NE(screen->getBanner(), nullptr);
    EXPECT_EQ(screen->getBanner()->getString(), "LEVEL 1");

    Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher());
    pilot.setViewSize(960.f, 540.f);
    const std::regex distanceFormat("([0-9]+)m / ([0-9]+)m");
    int checks = 0;
    // The condition doubles as the HUD check: it compares the labels on each call while racing,
    // and ends the run when the dialog appears or the read-out is malformed.
    const bool over = runUntil(
        [&] {
            if (screen->getRaceState() == GameLayer::kRacing && screen->getRaceWorld()) {
                std::smatch m;
                const std::string text = screen->getDistanceLabel()->getString();
                if (std::regex_match(text, m, distanceFormat)) {
                    // Metres on screen; the world counts tenths.
                    EXPECT_EQ(std::stoi(m[1]), screen->getRaceWorld()->getHeroTraveledDistance() / 10);
                    EXPECT_EQ(std::stoi(m[2]), screen->getRaceWorld()->getDistanceToFinishline() / 10);
                    ++checks;
                } else if (screen->getRaceTime() > 0.1f) {
                    ADD_FAILURE() << "distance read-out '" << text << "'";
                    return true;
                }
                EXPECT_EQ(screen->getCoinLabel()->getString(),
                          std::to_string(40 + screen->getCoinsCollected()));
            }
            return screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG) != nullptr;
        },
        kFrameLimit, &pilot);
    ASSERT_TRUE(over) << "no game-over dialog after " << kFrameLimit << " frames";
    // Without this the test could pass with a label that never matched the format, since the
    // comparisons above would simply be skipped.
    EXPECT_GT(checks, 100);
    EXPECT_NE(firstLayer->getChildren()[0]->getPositionX(), tileStartX) << "the background never scrolled";
    EXPECT_EQ(screen->getRaceState(), GameLayer::kFinished);
    EXPECT_EQ(title(screen), "FINISH!");
    EXPECT_EQ(gameOvers, 1);
    EXPECT_GT(screen->getPickups(), 0);

    // The finish sensor keeps touching and the rider may still fall: nothing opens twice.
    post(GameLayer::kHeroFailed);
    post(InGameLayer::kFinishLineTouched);
    // 200 frames are about 3.3 s, well past the 1.5 s after which a fall opens its dialog, so a
    // late second one would be caught.
    for (int i = 0; i < 200; ++i) frame(&pilot);
    EXPECT_EQ(childrenTagged(screen, GameLayer::TAG_GAMEOVER_DIALOG), 1);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kFinished);

    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    EXPECT_EQ(store->getIntegerForKey(StoredKeys::stars(terrain(), 0), 0), screen->getStars());
    EXPECT_GT(store->getIntegerForKey(StoredKeys::distance(terrain(), 0), 0), 0);
    // The reward is 100 per star plus the coins themselves: with 2 stars and 30 coins, 40 becomes
    // 270.
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(),
              40 + screen->getStars() * 100 + screen->getCoinsCollected());
}

// Covers the roll-out after the line, where the bike still has speed but the race is over. It must
// stop before the last section ends, keep the camera inside the world, and not turn the win into a
// failure.
TEST_F(GameLayerTest, AfterTheFinishTheBikeBrakesToAStopInsideTheWorldAndNeverFails) {
    useFlatLevel(3);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher());
    pilot.setViewSize(960.f, 540.f);
    ASSERT_TRUE(runUntil([&] { return screen->getRaceState() != GameLayer::kRacing; }, kFrameLimit, &pilot));
    ASSERT_EQ(screen->getRaceState(), GameLayer::kFinished);
    InGameLayer* world = screen->getRaceWorld();
    auto* bike = dynamic_cast<BikeBase*>(world->getHero());
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(world->getTerrain(), nullptr);
    // The right edge of the last section, in the same units as the physics bodies it is compared
    // with below.
    const float worldEnd = world->getTerrain()->getSectionInfos().back()->endX;
    const float speedAtLine = bike->getLeanBody()->GetLinearVelocity().x;
    // Guards the later check for a standstill: a bike that was already slow at the line would
    // prove nothing about braking.
    EXPECT_GT(speedAtLine, 10.f);

    int failures = 0;
    // The callback writes to a local variable. That holds because it is registered under this, and
    // TearDown removes it before doing anything else.
    eng::NotificationCenter::getInstance()->addObserver(this, GameLayer::kHeroFailed,
                                                        [&](eng::Ref*) { ++failures; });
    // The pilot keeps holding the throttle: the finished rider no longer listens.
    float viewRight = 0.f;
    for (int i = 0; i < 360; ++i) {
        frame(&pilot);
        // The world node moves left as the camera moves right, so 960 minus its position, divided
        // by the scale, is the world pixel at the view's right edge; dividing by 32 brings it into
        // the units of worldEnd. Position -640 at scale 1 gives 1600 / 32 = 50. The maximum over
        // the 6 s is kept, since a brief overshoot counts too.
        viewRight = std::max(viewRight, (960.f - world->getPositionX()) / world->getScale() / 32.f);
    }
    EXPECT_LT(std::fabs(bike->getLeanBody()->GetLinearVelocity().x), 0.5f) << "still rolling";
    // The front wheel is the foremost point measured, and it must keep a full unit of distance,
    // not just stay inside.
    EXPECT_LT(bike->getFrontWheel()->GetPosition().x, worldEnd - 1.f) << "rode off the world's end";
    EXPECT_LE(viewRight, worldEnd + 0.01f) << "the view shows the world's end";
    EXPECT_EQ(failures, 0) << "a failure was posted after the win";
    EXPECT_TRUE(bike->isAlive());
}

// Checks the star rule by itself, without a race: first with the default thresholds, then with
// thresholds passed in.
TEST_F(GameLayerTest, StarsFollowTheShareOfCoinsPickedUp) {
    struct Case {
        int pickups, bonuses, stars;
    };
    // The pairs sit on both sides of each default limit: 8 of 10 is still two stars and 9 is
    // three, 4 is one and 5 is two. A level with no bonuses (0 of 0) must give one star and not
    // divide by zero.
    const Case cases[] = {{9, 10, 3}, {10, 10, 3}, {5, 10, 2}, {8, 10, 2}, {4, 10, 1}, {0, 10, 1}, {0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GameLayer::starsFor(c.pickups, c.bonuses), c.stars) << c.pickups << "/" << c.bonuses;
    // Thresholds from the data: 97 of 100 for three stars, 96 is two.
    EXPECT_EQ(GameLayer::starsFor(97, 100, 60, 97), 3);
    EXPECT_EQ(GameLayer::starsFor(96, 100, 60, 97), 2);
    // One below the limit of 60, so the lowest rating remains.
    EXPECT_EQ(GameLayer::starsFor(59, 100, 60, 97), 1);
}

// Runs three wins through the real screen and compares stars, stored stars and payment. One star
// is stored even for an empty-handed win, but its 100 coins are not paid.
TEST_F(GameLayerTest, WinStoresStarsAndPaysOnlyWhenCoinsWereCollected) {
    struct Case {
        int pickups, value, stars, reward;
    };
    // 9 of the level's 10 bonuses worth 250 in all: 3 stars, 300 + 250.
    const Case cases[] = {{9, 250 / 9, 3, 3 * 100 + (250 / 9) * 9}, {5, 10, 2, 250}, {0, 0, 1, 0}};
    for (const Case& c : cases) {
        // Each case sets the level and balance up again, because the previous win has already
        // changed the balance. The arguments are ten bonuses and level index 2, the index used in
        // the stars key below.
        useFlatLevel(10, 2);
        GameSettingsSingleton::getInstance()->twoStarPercent = 50;    // 5 of 10 earns two
        GameSettingsSingleton::getInstance()->threeStarPercent = 90;  // 9 of 10 earns three
        GameSettingsSingleton::getInstance()->setAvailableCoins(1000);
        GameLayer* screen = startScreen();
        ASSERT_NE(screen, nullptr);
        // The star share is measured against the bonuses in the world, so the expected stars hold
        // only with exactly ten of them.
        ASSERT_EQ(screen->getRaceWorld()->getBonusCount(), 10);
        pickUp(c.pickups, c.value);
        post(InGameLayer::kFinishLineTouched);
        EXPECT_EQ(screen->getStars(), c.stars) << c.pickups;
        EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey(StoredKeys::stars(terrain(), 2), 0), c.stars);
        EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), 1000 + c.reward) << c.pickups;
    }
}

// The coins have unequal values here: 8 * 25 + 50 = 250. Stars go by the number of pick-ups, 9 of
// 10, and not by their worth; the payment is 3 * 100 + 250 = 550.
TEST_F(GameLayerTest, ExactCoinRewardForThreeStarsAnd250Coins) {
    useFlatLevel(10, 1);
    GameSettingsSingleton::getInstance()->threeStarPercent = 90;  // 9 of 10 earns three
    GameSettingsSingleton::getInstance()->setAvailableCoins(0);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    pickUp(8, 25);
    pickUp(1, 50);
    post(InGameLayer::kFinishLineTouched);
    EXPECT_EQ(screen->getCoinsCollected(), 250);
    EXPECT_EQ(screen->getStars(), 3);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), 550);
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey(StoredKeys::stars(terrain(), 1), 0), 3);
}

// Opens the store on a real folder to check what reaches the disk. The results must be written in
// the call that handles the finish, while the dialog waits for the next frame.
TEST_F(GameLayerTest, TheFinishFrameWritesAllResultsOnceAndTheDialogFollowsInTheNext) {
    testsupport::TempDir data("tavrox-finish");
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    ASSERT_TRUE(store->open(data.path().string()));
    useFlatLevel(10, 1);
    GameSettingsSingleton::getInstance()->twoStarPercent = 50;
    GameSettingsSingleton::getInstance()->threeStarPercent = 90;
    GameSettingsSingleton::getInstance()->setAvailableCoins(100);
    // Read before the race because the all-time total may start from a default other than zero;
    // only its growth is checked.
    const int totalBefore = store->getIntegerForKey(StoredKeys::kTotalCoins, StoredKeys::kCountDefault);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    pickUp(5, 10);
    int writes = 0;
    // Installed just before the finish and removed right after it, so writes from setting up the
    // level are not counted and the callback does not outlive the local counter.
    store->setAfterWrite([&] { ++writes; });
    post(InGameLayer::kFinishLineTouched);
    store->setAfterWrite(nullptr);
    // Balance, all-time total, stars and distance in one file, no torn state between them.
    EXPECT_EQ(writes, 1);
    // A second store reads the folder afresh. Asking the singleton could pass on values that are
    // in memory but were never written.
    eng::SettingsStore reread;
    ASSERT_TRUE(reread.open(data.path().string()));
    EXPECT_EQ(reread.getIntegerForKey(StoredKeys::kAvailableCoins, 0), 100 + 2 * 100 + 50);
    // The total grows by the whole reward, 2 * 100 + 5 * 10 = 250, and not by the picked-up coins
    // alone.
    EXPECT_EQ(reread.getIntegerForKey(StoredKeys::kTotalCoins, 0), totalBefore + 250);
    EXPECT_EQ(reread.getIntegerForKey(StoredKeys::stars(terrain(), 1), 0), 2);
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG), nullptr);
    frame();
    EXPECT_NE(screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG), nullptr);
    EXPECT_EQ(title(screen), "FINISH!");
    // A further frame shows that the pending dialog was used up and does not open again.
    frame();
    EXPECT_EQ(childrenTagged(screen, GameLayer::TAG_GAMEOVER_DIALOG), 1);
}

// A fall ends the race at once, but the dialog waits. The test checks that the screen is deaf to
// other events in between and that the delay lies between 85 and 95 frames.
TEST_F(GameLayerTest, FallOpensTheFailedDialogAfterOneAndAHalfSeconds) {
    useFlatLevel(4);
    GameSettingsSingleton::getInstance()->setAvailableCoins(70);
    watchGameOver();
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    pickUp(2, 10);
    post(GameLayer::kHeroFailed);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kFailed);
    // Ignored now: a finish, more coins, a pause.
    post(InGameLayer::kFinishLineTouched);
    pickUp(1, 10);
    // Called directly rather than by a notification; it too must do nothing once the race is lost.
    screen->pauseGame();
    EXPECT_EQ(screen->getPickups(), 2);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kFailed);
    EXPECT_EQ(screen->getPauseLayer(), nullptr);

    for (int i = 0; i < 85; ++i) frame();  // ~1.42 s
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG), nullptr);
    // 95 frames in total are about 1.58 s, just past the delay of 1.5 s.
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_NE(screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG), nullptr);
    EXPECT_EQ(title(screen), "FAILED!");
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kFailed);
    // A loss stores nothing and pays nothing.
    EXPECT_FALSE(eng::SettingsStore::getInstance()->hasKey(StoredKeys::stars(terrain(), 0)));
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), 70);
}

// The best distance is kept in tenths of a metre and shown in whole metres. It must survive a
// shorter run, unlike the stars, which the latest win replaces.
TEST_F(GameLayerTest, AFallShowsTheBestDistanceOfTheLevelAndKeepsTheFarthest) {
    useFlatLevel(4);
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    const std::string best = StoredKeys::bestDistance(terrain(), 0);
    // Far beyond what half a second of riding can reach; 99990 tenths are the 9999m expected in
    // the dialog.
    store->setIntegerForKey(best, 99990);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 30; ++i) frame();
    post(GameLayer::kHeroFailed);
    // Four seconds, enough to get past the delay before the failed dialog.
    for (int i = 0; i < 60 * 4; ++i) frame();
    eng::Node* dialog = screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG);
    ASSERT_NE(dialog, nullptr);
    bool shown = false;
    // Looks for the exact text among the dialog's direct children, so moving the label into a
    // sub-node or rewording it breaks this check.
    for (eng::Node* child : dialog->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) shown = shown || label->getString() == "Best: 9999m";
    EXPECT_TRUE(shown) << "the stored best, in metres";
    EXPECT_EQ(store->getIntegerForKey(best, 0), 99990) << "a shorter run keeps the best";
}

// Walks the ways out of a finished race. The stored level index moves from 3 to 4 when a win is
// left by exit or next level, and stays at 3 after a loss or on restart.
TEST_F(GameLayerTest, ExitAdvancesTheLevelOnlyAfterAWinAndRestartReplaysIt) {
    CommonSettings* common = CommonSettings::getInstance();
    struct Case {
        const char* name;
        bool win;
        const char* leave;
        int indexAfter;
    };
    const Case cases[] = {
        {"exit after win", true, GameLayer::kExitGame, 4},
        {"exit after loss", false, GameLayer::kExitGame, 3},
        {"restart after win", true, GameLayer::kRestartGame, 3},
        {"next level", true, GameLayer::kNextLevel, 4},
    };
    for (const Case& c : cases) {
        // Puts the index back to 3 for each case; otherwise the advance from one case would leak
        // into the next.
        useFlatLevel(3, 3);
        GameLayer* screen = startScreen();
        ASSERT_NE(screen, nullptr) << c.name;
        if (c.win) {
            post(InGameLayer::kFinishLineTouched);
            frame();  // the dialog comes a frame after the results
        } else {
            post(GameLayer::kHeroFailed);
            // 100 frames are about 1.67 s, past the 1.5 s wait for the failed dialog.
            for (int i = 0; i < 100; ++i) frame();
        }
        ASSERT_NE(screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG), nullptr) << c.name;
        post(c.leave);
        post(c.leave);  // a second press while the scene is swapped changes nothing
        // Read before the next frame: the index must be settled by the post itself, and the second
        // post must not advance it to 5.
        EXPECT_EQ(common->getCurrentLevelIndex(terrain()), c.indexAfter) << c.name;
        frame();
        // Compares addresses, not text. This works because the table takes its pointers from the
        // same constants.
        if (c.leave == GameLayer::kExitGame) {
            // Leaving goes to the terrain choice, which then races the stored index.
            eng::Scene* running = eng::Director::getInstance()->getRunningScene();
            ASSERT_NE(running, nullptr) << c.name;
            ASSERT_FALSE(running->getChildren().empty()) << c.name;
            EXPECT_NE(dynamic_cast<SelectionsQuorvelCategoryWrapper*>(running->getChildren()[0]),
                      nullptr)
                << c.name;
            continue;
        }
        // The swap has replaced the scene, so the new screen is looked up and the old pointer
        // serves only for comparison.
        GameLayer* next = runningScreen();
        ASSERT_NE(next, nullptr) << c.name;
        EXPECT_NE(next, screen) << c.name;
        EXPECT_EQ(next->getLevelIndex(), c.indexAfter) << c.name;
        EXPECT_EQ(next->getRaceState(), GameLayer::kRacing) << c.name;
    }
}

// The store keeps the stars of the latest win, not the best: ten of ten pick-ups give 3, then a
// replay without any brings the entry down to 1.
TEST_F(GameLayerTest, SecondWinOnRestartOverwritesTheStars) {
    useFlatLevel(10, 0);
    GameLayer* screen = startScreen();
    pickUp(10, 1);
    post(InGameLayer::kFinishLineTouched);
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey(StoredKeys::stars(terrain(), 0), 0), 3);
    post(GameLayer::kRestartGame);
    frame();
    // The old pointer belongs to the scene that was replaced and must not be used past this point.
    screen = runningScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLevelIndex(), 0);
    post(InGameLayer::kFinishLineTouched);
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey(StoredKeys::stars(terrain(), 0), 0), 1);
}

// Pauses by two routes, the direct call and the button's callback. The second must leave the first
// dialog in place, and the race clock must stand still until resumed.
TEST_F(GameLayerTest, PausingTwiceOpensOnePauseDialogAndResumeRacesOn) {
    useFlatLevel(3);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 30; ++i) frame();
    const float time = screen->getRaceTime();
    screen->pauseGame();
    eng::Node* first = screen->getPauseLayer();
    screen->menuPauseCallback(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(screen->getPauseLayer(), first);
    EXPECT_EQ(childrenTagged(screen, GameLayer::TAG_PAUSE_DIALOG), 1);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kPaused);
    EXPECT_TRUE(screen->isAnyDialogVisible());
    for (int i = 0; i < 30; ++i) frame();
    // Half a second of frames passed, so any time that leaks into a paused race would show here.
    EXPECT_FLOAT_EQ(screen->getRaceTime(), time);

    post(GameLayer::kResumeGame);
    // Checked without running a frame: resuming by notification drops the dialog within the post.
    EXPECT_EQ(screen->getPauseLayer(), nullptr);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kRacing);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(screen->getRaceTime(), time);
}

// The same keys serve the race and the menus. The focus navigator must leave them to the race
// while it runs, take them over while the dialog is open, and give them back afterwards.
TEST_F(GameLayerTest, BackKeyPausesTheRaceAndTheArrowKeysAreItsControlsUntilThen) {
    useFlatLevel(3);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    eng::FocusNavigator* nav = eng::FocusNavigator::getInstance();
    EXPECT_FALSE(nav->keysDriveMenus()) << "a running race takes the keys";
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->dispatchKeyReleased(eng::KeyCode::KEY_ENTER);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kRacing) << "only the back key pauses";
    events->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kPaused);
    ASSERT_NE(screen->getPauseLayer(), nullptr);
    EXPECT_TRUE(nav->keysDriveMenus()) << "the pause dialog is a menu";
    // About 1.17 s passes before the dialog gets its key and again before the result is read, so
    // this route may resume over several frames, unlike the direct post.
    for (int i = 0; i < 70; ++i) frame();
    events->dispatchKeyReleased(eng::KeyCode::KEY_BACK);  // the dialog's: resume
    for (int i = 0; i < 70; ++i) frame();
    EXPECT_EQ(screen->getRaceState(), GameLayer::kRacing);
    EXPECT_EQ(childrenTagged(screen, GameLayer::TAG_PAUSE_DIALOG), 0);
    EXPECT_FALSE(nav->keysDriveMenus());
}

// Sending the app to the background behaves like a pause, but only for a race still running. A
// repeated post must not stack dialogs, and a finished race keeps its state and its own dialog.
TEST_F(GameLayerTest, EnterBackgroundPausesARunningRaceButNotAFinishedOne) {
    useFlatLevel(3);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    post(GameLayer::kEnterBackground);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kPaused);
    EXPECT_NE(screen->getPauseLayer(), nullptr);
    post(GameLayer::kEnterBackground);
    EXPECT_EQ(childrenTagged(screen, GameLayer::TAG_PAUSE_DIALOG), 1);

    // Restarts straight from the paused state, which also shows that a paused race can be
    // replaced.
    post(GameLayer::kRestartGame);
    frame();
    screen = runningScreen();
    ASSERT_NE(screen, nullptr);
    post(InGameLayer::kFinishLineTouched);
    frame();
    ASSERT_NE(screen->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG), nullptr);
    post(GameLayer::kEnterBackground);
    EXPECT_EQ(screen->getPauseLayer(), nullptr);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kFinished);
}

// The first section brings hills and rain, the second has snow and no background of its own.
// Entering it must swap the weather but keep the very same parallax node.
TEST_F(GameLayerTest, SectionsBringTheirBackgroundAndWeatherAndNullKeepsTheLast) {
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    ASSERT_FALSE(catalogue->parallaxes.empty()) << "the game data has no backgrounds";
    ParallaxsDef* hills = anyBackground();
    ASSERT_NE(hills, nullptr);

    // The sections are edited through the returned reference before the screen is started, because
    // the first one is applied during the start.
    LevelDef& level = useFlatLevel(3);
    level.sections[0]->parallax = hills;
    level.sections[0]->weather = 1;
    level.sections[1]->parallax = nullptr;
    level.sections[1]->weather = 2;
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    InfiniteParallaxLayer* background = screen->getParallaxLayer();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_PARALLAX), background);
    // A negative order draws the background behind siblings at zero or above.
    EXPECT_EQ(background->getLocalZOrder(), -100);
    EXPECT_EQ(screen->getParallaxId(), hills->id);
    EXPECT_NE(screen->getChildByTag(GameLayer::TAG_RAIN), nullptr);
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_SNOW), nullptr);

    // Stands for entering section 1, the second one. The RefPtr keeps the object alive while the
    // observers read it.
    eng::RefPtr<EnterTerrainSectionData> entered(EnterTerrainSectionData::create(1, eng::Vec2()));
    post(InGameLayer::kSectionChanged, entered.get());
    EXPECT_EQ(screen->getParallaxLayer(), background);
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_PARALLAX), background);
    EXPECT_EQ(screen->getParallaxId(), hills->id);
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_RAIN), nullptr);
    EXPECT_NE(screen->getChildByTag(GameLayer::TAG_SNOW), nullptr);

    // A section index past the level changes nothing.
    eng::RefPtr<EnterTerrainSectionData> beyond(EnterTerrainSectionData::create(7, eng::Vec2()));
    post(InGameLayer::kSectionChanged, beyond.get());
    EXPECT_NE(screen->getChildByTag(GameLayer::TAG_SNOW), nullptr);
}

// Weather must change on entry to a section even when the ground picture stays the same, so a
// change of picture cannot serve as the trigger. Weather 0 means neither rain nor snow.
TEST_F(GameLayerTest, WeatherFollowsEverySectionEntryOnOneSharedGround) {
    // Both sections of the flat level lie on the same ground picture.
    LevelDef& level = useFlatLevel(3);
    // The case is meaningful only while both sections share a picture, so a change to the flat
    // level should stop the test here.
    ASSERT_EQ(level.sections[0]->imgfile, level.sections[1]->imgfile);
    level.sections[0]->weather = 1;
    level.sections[1]->weather = 0;
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->getChildByTag(GameLayer::TAG_RAIN), nullptr);

    // What the bike posts when its sensor meets the next section's entry.
    eng::RefPtr<EnterTerrainSectionData> entered(EnterTerrainSectionData::create(1, eng::Vec2()));
    // A different notification from the kSectionChanged post in the test above: here the entry
    // itself has to lead to the change of weather.
    post(EnterTerrainSectionData::kNotificationName, entered.get());
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_RAIN), nullptr) << "the rain never stops";
    EXPECT_EQ(screen->getChildByTag(GameLayer::TAG_SNOW), nullptr);
}

// Follows held touches across the moments when their begin event goes unseen: before the screen
// exists, across a restart and during a pause. Each time the bike must take up what is held now,
// not what it last heard.
TEST_F(GameLayerTest, HeldTouchesDriveFromTheStartAndAfterRestartButNotPastAPause) {
    useFlatLevel(3);
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Sends one touch through the dispatcher at mid-height, so x alone picks the side: 720 is in
    // the right half (throttle), 240 in the left (brake). The id ties an end to its begin.
    auto touch = [&](bool down, intptr_t id, float x) {
        const float y = 270.f;
        if (down)
            dispatcher->handleTouchesBegin(1, &id, &x, &y);
        else
            dispatcher->handleTouchesEnd(1, &id, &x, &y);
    };
    // Looks the bike up afresh on each call, because a restart replaces the screen, the world and
    // the rider; a stored pointer would go stale.
    auto bike = [&]() -> BikeBase* {
        GameLayer* screen = runningScreen();
        return screen && screen->getRaceWorld() ? dynamic_cast<BikeBase*>(screen->getRaceWorld()->getHero())
                                                : nullptr;
    };
    // The throttle is held before the race screen exists (a key held through the menus).
    touch(true, 5, 720.f);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_NE(bike(), nullptr);
    EXPECT_TRUE(bike()->isRightTouchHeld()) << "a touch held at the start is not seen";
    EXPECT_EQ(bike()->getDriveState(), BikeBase::kDriving);

    // Touch 5 is not sent again, so the new bike can learn of it only from what the dispatcher
    // still holds.
    post(GameLayer::kRestartGame);
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_NE(runningScreen(), screen);
    screen = runningScreen();
    ASSERT_NE(bike(), nullptr);
    EXPECT_TRUE(bike()->isRightTouchHeld()) << "a touch held through a restart is not seen";

    // Let go of the throttle while paused, press the brake; resume.
    screen->pauseGame();
    // Both changes happen while the race is paused; after resuming, the bike must drop the old
    // throttle and pick up the new brake.
    touch(false, 5, 720.f);
    touch(true, 6, 240.f);
    post(GameLayer::kResumeGame);
    frame();
    EXPECT_FALSE(bike()->isRightTouchHeld()) << "the throttle let go of during the pause stays on";
    EXPECT_TRUE(bike()->isLeftTouchHeld());
    EXPECT_EQ(bike()->getDriveState(), BikeBase::kBraking);
    // With the last finger lifted, neither side is held and the bike must coast rather than stay
    // on the brake.
    touch(false, 6, 240.f);
    frame();
    EXPECT_EQ(bike()->getDriveState(), BikeBase::kCoasting);
}

// A level without sections cannot build a world. The screen must still come up, log the reason and
// show the failed dialog without the usual wait.
TEST_F(GameLayerTest, LevelWithoutSectionsFailsAtOnce) {
    LevelDef& level = useFlatLevel(0, 5);
    level.sections.clear();
    // Must come before the start, because game over is posted while the screen is being started.
    watchGameOver();
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(logged("has no sections")) << "no log line for the empty level";
    EXPECT_EQ(screen->getRaceWorld(), nullptr);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kFailed);
    EXPECT_EQ(screen->getLevelIndex(), 5);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(title(screen), "FAILED!");
    for (int i = 0; i < 30; ++i) frame();
    // There is no world to pause here, and a failed race must ignore the background event as well.
    post(GameLayer::kEnterBackground);
    EXPECT_EQ(screen->getPauseLayer(), nullptr);
}

// Taps the button by way of the event dispatcher instead of calling its callback, so its position
// and touch area are tested too. The button then moves out of the way while the dialog is open.
TEST_F(GameLayerTest, PauseButtonPausesOnATapAndSlidesAwayUntilResumed) {
    useFlatLevel(3);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 40; ++i) frame();  // the button has slid in
    eng::Node* menu = screen->getChildByTag(GameLayer::TAG_PAUSE_MENU);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    // Taken after the slide-in has ended; both slide checks below measure from it.
    const float restingY = menu->getPositionY();
    // Top-right corner, inside the window.
    const eng::Rect box = menu->getChildren()[0]->getBoundingBox();
    // The box is relative to the menu, so its centre is converted to world space before it is
    // compared with the window.
    const eng::Vec2 centre = menu->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
    EXPECT_GT(centre.x, 960.f * 0.8f);
    EXPECT_LT(centre.x, 960.f);
    EXPECT_GT(centre.y, 540.f * 0.8f);
    EXPECT_LT(centre.y, 540.f);

    const intptr_t id = 9;
    // World space counts y upwards and touches count it downwards: a centre at 500 is tapped at
    // 540 - 500 = 40.
    const float x = centre.x, y = 540.f - centre.y;  // view coordinates, y down
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->handleTouchesBegin(1, &id, &x, &y);
    dispatcher->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_EQ(screen->getRaceState(), GameLayer::kPaused);
    ASSERT_NE(screen->getPauseLayer(), nullptr);

    for (int i = 0; i < 40; ++i) frame();
    const float height = box.size.height;
    // Away means up by twice the button's height, reached within 40 frames, about 0.67 s.
    EXPECT_NEAR(menu->getPositionY(), restingY + 2.f * height, 0.5f);

    post(GameLayer::kResumeGame);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_NEAR(menu->getPositionY(), restingY, 0.5f);
}

// Follows the banner from its tiny start to its faded end. The index counts from zero and the text
// from one, so index 6 reads LEVEL 7.
TEST_F(GameLayerTest, BannerAnnouncesTheLevelAndFades) {
    useFlatLevel(0, 6);
    GameLayer* screen = startScreen();
    ASSERT_NE(screen, nullptr);
    eng::Label* banner = screen->getBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getString(), "LEVEL 7");
    // Bold and outlined, so it reads over pale sky too.
    EXPECT_EQ(banner->getSystemFontName(), "Helvetica:bold");
    EXPECT_GT(banner->getOutline(), 0.f);
    // No frame has been run by the test yet, so this is the start of the growth; a scale of 1 here
    // would mean the banner pops up at full size.
    EXPECT_NEAR(banner->getScaleX(), 0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(banner->getPositionX(), 480.f);
    // The centre across, 960 / 2 = 480, and four fifths up the view, 540 * 0.8 = 432.
    EXPECT_FLOAT_EQ(banner->getPositionY(), 432.f);
    // 240 frames are 4 s, beyond the 3.5 s that the three phases add up to.
    for (int i = 0; i < 60 * 4; ++i) frame();  // 0.2 + 2.5 + 0.8 s
    EXPECT_NEAR(banner->getScaleX(), 1.f, 1e-3f);
    EXPECT_EQ(banner->getOpacity(), 0);
    // The faded banner stays a child of the screen, which is why the pointer can still be read
    // here.
    EXPECT_EQ(banner->getParent(), screen);
}
