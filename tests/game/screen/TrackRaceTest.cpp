// Named tracks from the terrain screen: today's track and a typed code both
// start a race of that track, which moves no progress of the terrain.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/TextInput.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/data/StoredKeys.h"
#include "game/race/GameLayer.h"
#include "game/replay/DailyTrack.h"
#include "game/replay/RunSession.h"
#include "game/replay/TrackCode.h"
#include "game/replay/TrackCodeBox.h"
#include "game/replay/TrackPanel.h"
#include "game/replay/TrackRace.h"

namespace {

// Opens the track panel in a plain scene and starts races from it, once with today's track and
// once with a typed code. Each start is followed by `frame`, after which `runningScreen` finds the
// new race screen. What is being raced is held statically by TrackRace, so the tests compare it
// with the catalogue's current level and with the screen's run session. That state also outlives a
// scene, which is why it is ended after each test.
class TrackRaceTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        eng::Scene* scene = eng::Scene::create();
        host = eng::Node::create();
        scene->addChild(host);
        eng::Director::getInstance()->runWithScene(scene);
        // The scene runs for a frame before the panel is added. It holds no race screen, so
        // `runningScreen` gives null until a ride starts.
        frame();
        panel = TrackPanel::create();
        ASSERT_NE(panel, nullptr);
        host->addChild(panel);
    }
    void TearDown() override {
        // Ended while the engine is still up; otherwise the next test would begin with a track
        // already active.
        TrackRace::end();
        ScreenFixture::TearDown();
    }
    void type(const std::string& text) {
        // Text goes to whichever input is active, so the code box has to be open before anything
        // is typed.
        ASSERT_NE(eng::TextInput::active(), nullptr);
        eng::TextInput::active()->onTextTyped(text);
    }
    eng::Node* host = nullptr;
    TrackPanel* panel = nullptr;
};

}  // namespace

TEST_F(TrackRaceTest, TodaysTrackIsTheDatesLevel) {
    panel->rideToday();
    frame();
    GameLayer* screen = runningScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(TrackRace::isActive());
    const int date = DailyTrack::today();
    EXPECT_EQ(TrackRace::levelName(), DailyTrack::levelName(date));
    const LevelDef* level = GameSettingsSingleton::getInstance()->currentLevel;
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->recipe.has_value());
    // The recipe follows from the date and the terrain keys alone, so working it out again here
    // has to give the one being raced.
    EXPECT_EQ(*level->recipe, DailyTrack::recipeFor(date, RunSession::terrainKeys()));
    EXPECT_EQ(screen->getRunSession()->getLevelName(), DailyTrack::levelName(date));
    EXPECT_EQ(screen->getRunSession()->getTrackCode().size(), 8u);
}

TEST_F(TrackRaceTest, ACodeIsTypedAndRiddenAndABadOneIsToldWhy) {
    LevelRecipe wanted;
    wanted.terrainKey = "forest";
    wanted.levelIndex = 7;
    wanted.seed = 4242;
    std::string code, error;
    ASSERT_TRUE(TrackCode::encode(wanted, RunSession::terrainKeys(), code, error)) << error;

    panel->openCodeBox();
    // The box is found below `host`, the panel's parent, and not below the panel itself.
    auto* box = dynamic_cast<TrackCodeBox*>(host->getChildByTag(4711));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(eng::TextInput::active(), box);
    type("ABC");
    // Three characters are too few for a code: the box shows a message, stays the active input and
    // starts no race.
    eng::TextInput::active()->onTextEntered();
    EXPECT_NE(box->getMessage().find("8 characters"), std::string::npos) << box->getMessage();
    EXPECT_FALSE(TrackRace::isActive());
    // Takes the three letters of "ABC" out again, one per call, so the pasted code starts in an
    // empty field.
    for (int i = 0; i < 3; ++i) eng::TextInput::active()->onTextErased();
    // Pasted in lower case with a separator, the way codes get passed on.
    std::string pasted = code.substr(0, 4) + "-" + code.substr(4);
    // The cast is needed because `tolower` is undefined for a negative char. A code such as
    // ABCD2345 is typed as abcd-2345.
    for (char& c : pasted) c = char(std::tolower(static_cast<unsigned char>(c)));
    type(pasted);
    eng::TextInput::active()->onTextEntered();
    EXPECT_EQ(eng::TextInput::active(), nullptr);
    frame();
    GameLayer* screen = runningScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(TrackRace::isActive());
    // The name carries the code as it was encoded, in upper case and without the separator, not as
    // it was typed.
    EXPECT_EQ(TrackRace::levelName(), "track-" + code);
    EXPECT_EQ(screen->getRunSession()->getTrackCode(), code);
    ASSERT_TRUE(GameSettingsSingleton::getInstance()->currentLevel->recipe.has_value());
    // Encoding, typing and decoding have to bring back the same terrain, level index and seed.
    EXPECT_EQ(*GameSettingsSingleton::getInstance()->currentLevel->recipe, wanted);
}

TEST_F(TrackRaceTest, AWonTrackMovesNoProgressAndNextLeadsBack) {
    panel->rideToday();
    frame();
    GameLayer* screen = runningScreen();
    ASSERT_NE(screen, nullptr);
    // Copied into a string of its own, because it is still needed after `nextGame` has led away
    // from this screen.
    const std::string terrain = screen->getCategory();
    const int index = CommonSettings::getInstance()->getCurrentLevelIndex(terrain);
    // Ends the race as won without riding it. For an ordinary level this would store stars; for a
    // track the key must not even exist.
    screen->doGameOver(true);
    EXPECT_FALSE(eng::SettingsStore::getInstance()->hasKey(StoredKeys::stars(terrain, screen->getLevelIndex())));
    screen->nextGame(nullptr);
    frame();
    EXPECT_EQ(runningScreen(), nullptr);  // the terrain screen, not another race
    EXPECT_FALSE(TrackRace::isActive());
    // The level index of the terrain has to be the one read before the win, so neither the win nor
    // `nextGame` moved it on.
    EXPECT_EQ(CommonSettings::getInstance()->getCurrentLevelIndex(terrain), index);
}
