/*
 * Runs the game-over dialog in a headless engine and checks it from outside, through its physics
 * bodies, sprites, labels, notifications, log lines and settings. A typical test opens a dialog
 * with open(), advances the main loop by hand with frames() or runWholeShow(), then compares the
 * state with what the outcome calls for. The dialog slides in, flies its earned stars, writes the
 * result lines and then deals with the advert or the rating; a button slides it out again before
 * the notification is posted. Settings, logs and observers last across the dialogs of one test, so
 * loops over cases reset or remove what they depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "engine/ui/FocusNavigator.h"
#include "game/dialogs/GameOver.h"
#include "game/dialogs/RateAppDialog.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// A headless 960 x 540 window with the shipped assets, the null renderer
// and audio, an in-memory store and captured log lines.
class GameOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine has to run before the director and the other singletons are used. The log
        // sink is set after that, so lines from the engine's own start are not in logs.
        engine.start(eng::Size(960.f, 540.f));
        eng::Director* director = eng::Director::getInstance();
        eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        CommonSettings::resetForTests();
        GameSettingsSingleton::resetForTests();
        scene = eng::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }

    void TearDown() override { engine.stop(); }

    // Returns null when the dialog can't be created, so callers check the result before they use
    // it. Creating a dialog also raises gameOverCount by one. The default levelIndex of 0 never
    // qualifies for a rating, which keeps that dialog out of tests that don't ask for it.
    GameOver* open(int stars, bool finished, int levelIndex = 0, int coins = 250,
                   int bestDistance = 0) {
        GameOver::GameOverData* data = GameOver::GameOverData::create();
        data->stars = stars;
        data->distance = 12345;  // tenths of a metre, shown as 1234m
        data->bestDistance = bestDistance;
        data->coins = coins;
        data->time = 65.25f;
        data->finished = finished;
        data->levelIndex = levelIndex;
        GameOver* dialog = GameOver::create(*data);
        if (dialog) scene->addChild(dialog, 10, 100002);
        return dialog;
    }

    // Sixty passes count as one second of the show, so frames(90) is a second and a half.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop();
    }
    // Sliding 1 s with three stars, four lines and the buttons beside it.
    static void runWholeShow() { frames(60 * 6); }

    // Looks at direct children only and ignores visibility, so a hidden label is still listed and
    // one nested deeper is not. The title is a direct child and is listed along with the result
    // lines.
    static std::vector<std::string> labelTexts(eng::Node* node) {
        std::vector<std::string> out;
        for (eng::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) out.push_back(label->getString());
        return out;
    }
    // Compares whole strings, unlike logged(), which accepts a fragment of a line.
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // In units of the physics world, not in screen points. The tests take less than 0.05 from the
    // home body as having arrived.
    static float distance(const b2Body* a, const b2Body* b) {
        return (a->GetPosition() - b->GetPosition()).Length();
    }
    bool logged(const std::string& fragment) const {
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        });
    }

    // A press and release at a body's centre, through the engine's input.
    static void tap(GameOver* dialog, const b2Body* body, intptr_t id = 1) {
        // The body's position is converted at the moment of the tap, so the dialog should be at
        // rest and the button in place. Begin and end come with no frame between them, and both
        // must carry the same id to count as one touch.
        const eng::Vec2 p = dialog->worldToScreen(body->GetPosition());
        const float xs[] = {p.x}, ys[] = {p.y};
        const intptr_t ids[] = {id};
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->handleTouchesBegin(1, ids, xs, ys);
        events->handleTouchesEnd(1, ids, xs, ys);
    }

    testsupport::HeadlessEngine engine;
    eng::Scene* scene = nullptr;
    // Grows through the whole test; a loop that counts lines for each case has to clear it first.
    std::vector<std::string> logs;
};

TEST_F(GameOverTest, SceneFileHoldsEveryNamedBody) {
    GameOver* dialog = open(3, true);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getWorld(), nullptr);
    ASSERT_NE(dialog->getAnchorBody(), nullptr);
    for (int i = 0; i < GameOver::kStarCount; ++i) {
        ASSERT_NE(dialog->getStarBody(i), nullptr) << i;
        ASSERT_NE(dialog->getStarHomeBody(i), nullptr) << i;
        // A star is held still until the show launches it by making its body dynamic. Later tests
        // use the body type to tell launched stars from those that never left.
        EXPECT_NE(dialog->getStarBody(i)->GetType(), b2_dynamicBody) << i;
        EXPECT_NE(dialog->getSpriteWithImageName("starhl" + std::to_string(i)), nullptr);
        EXPECT_FALSE(dialog->getSpriteWithImageName("starhl" + std::to_string(i))->isVisible());
    }
    for (int i = 0; i < GameOver::kButtonCount; ++i) {
        ASSERT_NE(dialog->getButtonBody(i), nullptr) << i;
        ASSERT_NE(dialog->getButtonHomeBody(i), nullptr) << i;
    }
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* msg = dialog->getSpriteWithImageName("msg" + std::to_string(i));
        ASSERT_NE(msg, nullptr) << i;
        EXPECT_FALSE(msg->isVisible());
    }
    EXPECT_EQ(dialog->getButtons().size(), 3u);
    // Gaps are logged under this prefix, so its absence also covers names that are not looked up
    // above.
    EXPECT_FALSE(logged("GameOver:")) << "a named body or image is missing";
}

TEST_F(GameOverTest, FinishWithThreeStarsPlaysTheWholeShow) {
    const int before = CommonSettings::getInstance()->gameOverCount;
    GameOver* dialog = open(3, true);
    ASSERT_NE(dialog, nullptr);
    // The dialog is counted as soon as it is opened, before a single frame has run.
    EXPECT_EQ(CommonSettings::getInstance()->gameOverCount, before + 1);
    // The title comes a frame after the dialog, which is still far to the
    // right of the window then; it is there at full size from then on.
    EXPECT_EQ(dialog->getChildByTag(0), nullptr);
    EXPECT_GE(dialog->getPositionX(), 2.f * dialog->getRestPosition().x);
    frames(1);
    auto* title = dynamic_cast<eng::Label*>(dialog->getChildByTag(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "FINISH!");
    // 12 / 540 is about 0.022. A title still growing from a smaller scale would fail here.
    EXPECT_FLOAT_EQ(title->getScaleX(), 12.f / 540.f) << "the title is there at once";
    EXPECT_GE(dialog->getPositionX(), 2.f * dialog->getRestPosition().x);
    // The slot images are numbered from 1, while the starhl images and the star bodies are
    // numbered from 0.
    for (int i = 0; i < GameOver::kStarCount; ++i)
        EXPECT_TRUE(dialog->getSpriteWithImageName("starslot" + std::to_string(i + 1))->isVisible());

    // Within a second and a half the dialog rests and its buttons are in place.
    frames(90);
    EXPECT_NEAR(dialog->getPositionX(), dialog->getRestPosition().x, 0.5f);
    for (int i = 0; i < GameOver::kButtonCount; ++i)
        EXPECT_LT(distance(dialog->getButtonBody(i), dialog->getButtonHomeBody(i)), 0.05f) << i;
    EXPECT_EQ(dialog->getStarBody(0)->GetType(), b2_dynamicBody) << "the stars fly meanwhile";

    // With the 91 frames already run this makes 451, well past the end of the show.
    runWholeShow();
    EXPECT_NEAR(dialog->getPositionX(), dialog->getRestPosition().x, 0.5f);
    for (int i = 0; i < GameOver::kStarCount; ++i) {
        // A star that has landed stays dynamic, so arrival is judged by its distance from the home
        // body and by its highlight, not by its type.
        EXPECT_EQ(dialog->getStarBody(i)->GetType(), b2_dynamicBody) << i;
        EXPECT_LT(distance(dialog->getStarBody(i), dialog->getStarHomeBody(i)), 0.05f) << i;
        EXPECT_TRUE(dialog->getSpriteWithImageName("starhl" + std::to_string(i))->isVisible());
    }
    for (int i = 0; i < GameOver::kButtonCount; ++i)
        EXPECT_LT(distance(dialog->getButtonBody(i), dialog->getButtonHomeBody(i)), 0.05f) << i;
    const std::vector<std::string> texts = labelTexts(dialog);
    EXPECT_TRUE(has(texts, "+250 Coins"));
    EXPECT_TRUE(has(texts, "+300 Coins(3 Stars)"));
    // The 12345 tenths set in open() are cut to whole metres, not rounded up to 1235.
    EXPECT_TRUE(has(texts, "Distance: 1234m"));
    EXPECT_TRUE(has(texts, "Your Time: 01.05.250"));
    EXPECT_FALSE(has(texts, "Better Luck Next Time!"));
}

TEST_F(GameOverTest, FallShowsTheDistancesAndTwoCentredButtons) {
    // Three stars are passed along with a fall, and still none may fly: the finished flag decides,
    // not the star count. The best distance of 20000 tenths is above this run's 12345, so the two
    // distance lines must differ.
    GameOver* dialog = open(3, false, 0, 250, 20000);
    ASSERT_NE(dialog, nullptr);
    // Starting places are noted before the first frame, so that bodies which must not move can be
    // compared exactly afterwards.
    const b2Vec2 playStart = dialog->getButtonBody(GameOver::kPlayButton)->GetPosition();
    std::vector<b2Vec2> starStarts;
    for (int i = 0; i < GameOver::kStarCount; ++i)
        starStarts.push_back(dialog->getStarBody(i)->GetPosition());
    runWholeShow();

    EXPECT_EQ(dynamic_cast<eng::Label*>(dialog->getChildByTag(0))->getString(), "FAILED!");
    for (int i = 0; i < GameOver::kStarCount; ++i) {
        EXPECT_NE(dialog->getStarBody(i)->GetType(), b2_dynamicBody) << i;
        EXPECT_EQ(dialog->getStarBody(i)->GetPosition(), starStarts[i]) << i;
        EXPECT_FALSE(dialog->getSpriteWithImageName("starhl" + std::to_string(i))->isVisible());
    }
    // The two buttons keep their spacing and their row, centred on the panel.
    const b2Vec2 restart = dialog->getButtonBody(GameOver::kRestartButton)->GetPosition();
    const b2Vec2 level = dialog->getButtonBody(GameOver::kLevelButton)->GetPosition();
    const b2Vec2 restartHome = dialog->getButtonHomeBody(GameOver::kRestartButton)->GetPosition();
    const b2Vec2 levelHome = dialog->getButtonHomeBody(GameOver::kLevelButton)->GetPosition();
    // The panel's middle is x = 0 in the physics world. Homes 4 units apart would have to end at 2
    // and -2: their sum is 0 and the gap is kept. Only x changes, as the row stays that of the
    // home bodies.
    EXPECT_NEAR(restart.x + level.x, 0.f, 0.05f);
    EXPECT_NEAR(restart.x - level.x, restartHome.x - levelHome.x, 0.05f);
    EXPECT_NEAR(restart.y, restartHome.y, 0.05f);
    EXPECT_NEAR(level.y, levelHome.y, 0.05f);
    // There is no next level after a fall, so the play button stays where it started.
    EXPECT_EQ(dialog->getButtonBody(GameOver::kPlayButton)->GetPosition(), playStart);
    EXPECT_FALSE(dialog->getSpriteWithImageName("starslot1")->isVisible());
    const std::vector<std::string> texts = labelTexts(dialog);
    EXPECT_TRUE(has(texts, "Better Luck Next Time!"));
    EXPECT_TRUE(has(texts, "Distance: 1234m"));
    EXPECT_TRUE(has(texts, "Best: 2000m"));
    EXPECT_FALSE(has(texts, "+250 Coins"));

    // The first fall on a level is its best so far.
    GameOver* first = open(1, false, 0, 0, 0);
    runWholeShow();
    EXPECT_TRUE(has(labelTexts(first), "Best: 1234m"));
}

TEST_F(GameOverTest, OneStarFliesOnlyTheFirstStar) {
    GameOver* dialog = open(1, true, 0, 0);
    ASSERT_NE(dialog, nullptr);
    runWholeShow();
    EXPECT_LT(distance(dialog->getStarBody(0), dialog->getStarHomeBody(0)), 0.05f);
    EXPECT_TRUE(dialog->getSpriteWithImageName("starhl0")->isVisible());
    for (int i = 1; i < GameOver::kStarCount; ++i) {
        EXPECT_NE(dialog->getStarBody(i)->GetType(), b2_dynamicBody) << i;
        EXPECT_FALSE(dialog->getSpriteWithImageName("starhl" + std::to_string(i))->isVisible());
    }
    const std::vector<std::string> texts = labelTexts(dialog);
    // A run without coins still gets its coin line; it is not left out for being zero.
    EXPECT_TRUE(has(texts, "+0 Coins"));
    EXPECT_TRUE(has(texts, "+100 Coins(1 Stars)"));
}

TEST_F(GameOverTest, TheTrackCodeAndTheAssistMarkShowWhenThereAreAny) {
    struct Case {
        bool finished;
        std::string code;
        bool assisted;
    } cases[] = {{true, "7KQ2MX4D", true}, {false, "", true}, {true, "", false}};
    for (const Case& c : cases) {
        GameOver::GameOverData* data = GameOver::GameOverData::create();
        data->stars = 1;
        data->finished = c.finished;
        data->trackCode = c.code;
        data->assisted = c.assisted;
        GameOver* dialog = GameOver::create(*data);
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog, 10);
        runWholeShow();
        const std::vector<std::string> texts = labelTexts(dialog);
        // Both sides are booleans, so one check covers the label being there when a code is given
        // and absent when it is empty.
        EXPECT_EQ(has(texts, "TRACK\n7KQ2-MX4D"), !c.code.empty()) << c.code;
        EXPECT_EQ(has(texts, "ASSIST"), c.assisted);
        EXPECT_FALSE(logged("no image \"trackcode\"")) << "the scene places the code";
        dialog->removeFromParent();
    }
}

TEST_F(GameOverTest, StarCountsOutOfRangeAreClampedAndLogged) {
    GameOver* dialog = open(7, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getStars(), 3);
    EXPECT_TRUE(logged("out of range"));
    runWholeShow();
    // The bonus is worked out from the clamped count: 300 coins for 3 stars, not 700 for 7.
    EXPECT_TRUE(has(labelTexts(dialog), "+300 Coins(3 Stars)"));
}

TEST_F(GameOverTest, EachButtonSlidesOutThenPostsItsNotificationOnce) {
    struct Case {
        int button;
        const char* notification;
        bool toRight;
    };
    const Case cases[] = {
        {GameOver::kRestartButton, "restart game", true},
        {GameOver::kLevelButton, "exit game", false},
        {GameOver::kPlayButton, "go to next level", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notification);
        GameOver* dialog = open(3, true);
        ASSERT_NE(dialog, nullptr);
        runWholeShow();
        std::vector<eng::Ref*> senders;
        std::vector<std::string> posted;
        eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
        for (const char* name : {"restart game", "exit game", "go to next level"})
            centre->addObserver(this, name, [&posted, &senders, name](eng::Ref* sender) {
                posted.push_back(name);
                senders.push_back(sender);
            });
        const eng::Vec2 rest = dialog->getRestPosition();
        tap(dialog, dialog->getButtonBody(c.button), 1);
        EXPECT_TRUE(dialog->isClosing());
        EXPECT_TRUE(posted.empty()) << "posted before the dialog slid out";
        // The second press has its own touch id, so it is a new touch and not a repeat of the
        // first. It must not lead to a second notification.
        tap(dialog, dialog->getButtonBody(c.button), 2);  // a second press while leaving
        frames(90);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0], c.notification);
        EXPECT_EQ(senders[0], dialog);
        // Leaving moves the dialog by twice its resting x. With a rest at 480 it would end at 1440
        // on the right or at -480 on the left.
        EXPECT_NEAR(dialog->getPositionX(), c.toRight ? rest.x * 3.f : -rest.x, 1.f);
        centre->removeAllObservers(this);
        dialog->removeFromParent();
    }
}

TEST_F(GameOverTest, KeysStartOnTheNextStepAndTheBackKeyLeaves) {
    eng::FocusNavigator* nav = eng::FocusNavigator::getInstance();
    nav->setHighlightVisible(true);
    for (bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finish" : "fall");
        GameOver* dialog = open(finished ? 3 : 0, finished);
        ASSERT_NE(dialog, nullptr);
        runWholeShow();
        eng::FocusSource* source = nullptr;
        eng::FocusTarget target;
        ASSERT_TRUE(nav->getFocus(source, target));
        // The key is an untyped pointer, and the cast holds only while the focused target is one
        // of the dialog's buttons. Focus starts on the next level after a finish and on a restart
        // after a fall.
        EXPECT_EQ(static_cast<const _buttonInfo*>(target.key)->onTouchEndName,
                  finished ? "nextGame" : "restartGame");
        std::vector<std::string> posted;
        eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
        for (const char* name : {"restart game", "exit game", "go to next level"})
            centre->addObserver(this, name, [&posted, name](eng::Ref*) { posted.push_back(name); });
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
        // The second release arrives while the dialog is already leaving, and still only one "exit
        // game" may be posted.
        events->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
        frames(90);
        EXPECT_EQ(posted, std::vector<std::string>{"exit game"});
        centre->removeAllObservers(this);
        dialog->removeFromParent();
    }
    // The navigator is shared, so a highlight left on would carry over to whatever runs next.
    nav->setHighlightVisible(false);
}

TEST_F(GameOverTest, LeavingDuringTheShowStopsIt) {
    // Three stars on level index 1 would earn a rating offer if the show ran to its end, so the
    // checks below really depend on its being cut short.
    GameOver* dialog = open(3, true, 1);
    ASSERT_NE(dialog, nullptr);
    frames(20);  // sliding in, first star on its way
    dialog->exitGame();
    runWholeShow();
    // The third star had not been launched after 20 frames, a third of a second, so a static body
    // shows that no later step launched it.
    EXPECT_EQ(dialog->getStarBody(2)->GetType(), b2_staticBody);
    // At most the title may remain, as the result lines come later in the show.
    EXPECT_TRUE(labelTexts(dialog).size() <= 1u) << "result lines after leaving";
    EXPECT_FALSE(logged("loadInterstitialAd"));
    EXPECT_FALSE(CommonSettings::getInstance()->rateOffered);
}

TEST_F(GameOverTest, ReadyAdvertShownOnEveryThirdGameOverInsteadOfLoading) {
    GameSettingsSingleton::onInterstitialLoaded(1);
    CommonSettings::getInstance()->gameOverCount = 2;  // this dialog makes it 3
    // A finish on level index 1 qualifies for the rating by itself, so it is the advert that holds
    // the offer back here.
    GameOver* dialog = open(3, true, 1);
    ASSERT_NE(dialog, nullptr);
    runWholeShow();
    EXPECT_TRUE(logged("BEGIN showInterstitialAd"));
    // std::count compares whole lines, so only a line that is exactly this text is counted.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), std::string("loadInterstitialAd")), 0);
    EXPECT_FALSE(CommonSettings::getInstance()->rateOffered) << "no rating beside an advert";
}

TEST_F(GameOverTest, AdvertLoadedWhenNotReadyOrNotThirdGameOver) {
    struct Case {
        bool ready;
        int countBefore;
    };
    // Opening the dialog adds one to the count: the first row is a third game over with no advert
    // ready, the others have one ready but reach counts of 1 and 4.
    const Case cases[] = {{false, 2}, {true, 0}, {true, 3}};
    for (const Case& c : cases) {
        // Without this the single load expected for each case would be added to those of the cases
        // before it.
        logs.clear();
        GameSettingsSingleton::onInterstitialLoaded(c.ready ? 1 : 0);
        CommonSettings::getInstance()->gameOverCount = c.countBefore;
        GameOver* dialog = open(1, false);
        ASSERT_NE(dialog, nullptr);
        runWholeShow();
        EXPECT_EQ(std::count(logs.begin(), logs.end(), std::string("loadInterstitialAd")), 1)
            << c.ready << " " << c.countBefore;
        EXPECT_FALSE(logged("BEGIN showInterstitialAd")) << c.ready << " " << c.countBefore;
        dialog->removeFromParent();
    }
}

// Counts direct children only. The rating dialog is added to the scene beside the game-over
// dialog, so callers pass the scene.
int rateDialogsIn(eng::Node* node) {
    int n = 0;
    for (eng::Node* child : node->getChildren())
        if (dynamic_cast<RateAppDialog*>(child)) ++n;
    return n;
}

TEST_F(GameOverTest, RatingOfferedAtMostOncePerRun) {
    GameOver* first = open(3, true, 1);
    ASSERT_NE(first, nullptr);
    runWholeShow();
    EXPECT_TRUE(CommonSettings::getInstance()->rateOffered);
    EXPECT_EQ(rateDialogsIn(scene), 1);

    // Level index 3 would qualify on its own; only the rateOffered flag set by the first dialog
    // stops a second offer. The count of 1 is the first rating dialog, which is still in the
    // scene.
    GameOver* second = open(3, true, 3);
    ASSERT_NE(second, nullptr);
    runWholeShow();
    EXPECT_EQ(rateDialogsIn(scene), 1);
}

TEST_F(GameOverTest, RatingNeverOfferedAfterFallOddLevelOrOnceRated) {
    struct Case {
        bool finished;
        int level;
        bool rated;
    };
    // Each row breaks one condition: a fall, index 0, index 2, and a good finish by a player who
    // has already rated.
    const Case cases[] = {{false, 1, false}, {true, 0, false}, {true, 2, false}, {true, 1, true}};
    for (const Case& c : cases) {
        // Written for each case, false included, so that no row depends on the value an earlier
        // one stored.
        eng::SettingsStore::getInstance()->setBoolForKey("rated", c.rated);
        GameOver* dialog = open(2, c.finished, c.level);
        ASSERT_NE(dialog, nullptr);
        runWholeShow();
        EXPECT_FALSE(CommonSettings::getInstance()->rateOffered)
            << c.finished << c.level << c.rated;
        EXPECT_EQ(rateDialogsIn(scene), 0);
        dialog->removeFromParent();
    }
}

// Scene files that are broken or lack the named bodies and placeholders:
// the show still runs to its end, each gap is logged, nothing crashes.
TEST_F(GameOverTest, BrokenOrEmptySceneFilesRunTheShowWithoutCrashing) {
    std::string dir = (std::filesystem::temp_directory_path() / "tavrox-gameover-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so dir holds the real path from here on.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::filesystem::create_directories(dir + "/templates/dialogs");
    // The temporary folder comes first, so its GameOver.json is found before the shipped one,
    // while files it lacks still come from the assets.
    eng::FileUtils::getInstance()->setSearchPaths({dir, TAVROX_SOURCE_DIR "/assets"});
    const char* const files[] = {"{ not json", "{}"};
    for (const char* text : files) {
        SCOPED_TRACE(text);
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // open() reads it.
        std::ofstream(dir + "/templates/dialogs/GameOver.json") << text;
        logs.clear();
        GameOver* dialog = open(3, true, 1);
        ASSERT_NE(dialog, nullptr);
        runWholeShow();
        // The getters give null for a body the scene lacks, so code that uses them has to check.
        EXPECT_EQ(dialog->getStarBody(0), nullptr);
        EXPECT_EQ(dialog->getButtonBody(GameOver::kRestartButton), nullptr);
        EXPECT_TRUE(logged("msg0")) << "the missing placeholder is not reported";
        // Leaving is called directly, as there is no button body to tap, and it must also work
        // with nothing to slide.
        dialog->restartGame();
        frames(90);
        dialog->removeFromParent();
    }
    std::error_code ec;
    // The error_code form doesn't throw, so a folder that can't be removed does not fail the test.
    std::filesystem::remove_all(dir, ec);
}

TEST_F(GameOverTest, RatingRewardCreditsCoinsAndStoresRated) {
    // The reward is checked as a difference, so the test doesn't depend on the balance a player
    // starts with.
    const int before = GameSettingsSingleton::getInstance()->getAvailableCoins();
    GameOver::onRatingReward(1000);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getAvailableCoins(), before + 1000);
    EXPECT_TRUE(CommonSettings::getInstance()->isRated());
}

}  // namespace
