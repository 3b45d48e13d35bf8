/*
 * Exercises the settings object from both sides: a test either writes raw keys through store() and
 * reads them back with cs(), or calls cs() and then inspects the store or the recording audio
 * backend. DataFixture empties the store and resets CommonSettings before each test, so a test
 * starts from the defaults. Reads from the store usually pass a fallback that differs from the
 * expected value, so an unwritten key cannot pass for a written one. The flush test at the end
 * moves the store to a real folder and checks it through a second store.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "DataFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/StoredKeys.h"

namespace {

eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

class CommonSettingsTest : public DataFixture {
protected:
    // Asks for the instance on each call instead of keeping a pointer, because SetUp resets
    // CommonSettings between tests.
    CommonSettings& cs() { return *CommonSettings::getInstance(); }
};

}  // namespace

// Nothing has been written, so each value here is a default: switches are on, locks are closed,
// progress is zero, and getText hands back the text passed to it.
TEST_F(CommonSettingsTest, EmptyStoreReadsTheDefaults) {
    EXPECT_TRUE(cs().isMusicOn());
    EXPECT_TRUE(cs().isFxOn());
    EXPECT_TRUE(cs().isVibrateOn());
    EXPECT_FALSE(cs().isRated());
    EXPECT_TRUE(cs().isLocked("motoxy"));
    EXPECT_TRUE(cs().isLocked(StoredKeys::terrainLockName("forest")));
    EXPECT_EQ(cs().getCurrentLevelIndex("meadow"), 0);
    EXPECT_EQ(cs().getStars("meadow"), 0);
    EXPECT_EQ(cs().getText("any.key", "Play again"), "Play again");
}

TEST_F(CommonSettingsTest, RunValuesAtCreation) {
    // The fixture's window is 568 points high.
    EXPECT_FLOAT_EQ(cs().largeFontSize, 40.f);
    EXPECT_FLOAT_EQ(cs().normalFontSize, 15.f);
    EXPECT_FLOAT_EQ(cs().smallFontSize, 12.f);
    EXPECT_EQ(cs().gameOverCount, 0);
    EXPECT_FALSE(cs().rateOffered);
    EXPECT_FALSE(cs().kindleFire);  // no host here
    EXPECT_EQ(cs().textColor, eng::Color3B(255, 255, 255));
    EXPECT_EQ(cs().accentColor, eng::Color3B(72, 100, 159));
    EXPECT_EQ(cs().greyColor, eng::Color3B(166, 166, 166));
}

TEST_F(CommonSettingsTest, StarsCountOnlyReachedLevels) {
    // Levels 0 to 4 get 3, 2, 1, 3 and 2 stars.
    for (int i = 0; i < 5; ++i) store().setIntegerForKey(StoredKeys::stars("meadow", i), 3 - i % 3);
    store().setIntegerForKey(StoredKeys::currentLevelIndex("meadow"), 3);
    // Index 3 counts levels 0, 1 and 2 and stops before level 3, so the sum is 6 and not the 11 of
    // all five levels.
    EXPECT_EQ(cs().getStars("meadow"), 3 + 2 + 1);
    // Keys compose without separator: terrain "a" at index 13 reads "a1"'s level 2.
    cs().setStars("a1", 2, 3);
    // Index 13 covers levels 0 to 12. Level 12 of "a" is stored under "starsa12", the same key as
    // level 2 of "a1", so it contributes the 3 stars written above.
    cs().setCurrentLevelIndex("a", 13);
    EXPECT_EQ(cs().getStars("a"), 3);
}

TEST_F(CommonSettingsTest, SetStarsWritesOnlyZeroToThree) {
    struct Case {
        int stars;
        bool written;
    };
    // Values just outside both ends, the extreme negative, and the two allowed bounds. A rejected
    // value must leave the key absent, not clamped to 0 or 3.
    const Case cases[] = {{4, false}, {-1, false}, {INT_MIN, false}, {0, true}, {3, true}};
    int level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        const std::string key = StoredKeys::stars("meadow", level);
        // Each case gets its own level, so a key written by one case cannot affect hasKey in the
        // next. The key above has to be built before level is incremented.
        cs().setStars("meadow", level++, c.stars);
        EXPECT_EQ(store().hasKey(key), c.written);
        if (c.written) {
            // The fallback -7 is no valid star count, so a 0 read here really comes from the
            // store.
            EXPECT_EQ(store().getIntegerForKey(key, -7), c.stars);
        }
    }
}

TEST_F(CommonSettingsTest, DamagedStoreDoesNotStallOrOverflowStars) {
    // Visiting each level up to this index would take about two billion lookups, which is what the
    // time limit below guards against.
    store().setIntegerForKey(StoredKeys::currentLevelIndex("meadow"), INT_MAX);
    store().setIntegerForKey(StoredKeys::stars("meadow", 0), INT_MAX);
    store().setIntegerForKey(StoredKeys::stars("meadow", 1), INT_MAX);
    const auto start = std::chrono::steady_clock::now();
    // Two levels of INT_MAX stars would overflow an int when added, so the total has to stop at
    // INT_MAX.
    EXPECT_EQ(cs().getStars("meadow"), INT_MAX);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(logged("meadow")) << allLogs();
}

TEST_F(CommonSettingsTest, MusicSwitchStartsAndStopsSelectionMusic) {
    // Music defaults to on, so the key is set to false first; the true read below then comes from
    // setMusic.
    store().setBoolForKey("music", false);
    cs().setMusic(true);
    EXPECT_TRUE(store().getBoolForKey("music", false));
    EXPECT_EQ(audio->musicFile(), "sounds/selection_bg_music.mp3");
    EXPECT_TRUE(audio->musicLooping());
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.3f);

    cs().setMusic(false);
    EXPECT_FALSE(store().getBoolForKey("music", true));
    EXPECT_FALSE(audio->isMusicPlaying());
    // Still one start: switching the music off must stop it without playing it again.
    EXPECT_EQ(audio->musicPlayCount(), 1);
}

TEST_F(CommonSettingsTest, EffectsPlayOnlyWhileFxIsOn) {
    cs().playFx("sounds/pickup.wav");
    cs().playClickSound();
    EXPECT_EQ(audio->effectPlayCount("sounds/pickup.wav"), 1);
    EXPECT_EQ(audio->effectPlayCount("sounds/click.mp3"), 1);
    // The click was played last, so these values describe playClickSound.
    const auto& last = audio->lastEffect();
    EXPECT_FALSE(last.loop);
    EXPECT_FLOAT_EQ(last.pitch, 1.f);
    EXPECT_FLOAT_EQ(last.pan, 0.f);
    EXPECT_FLOAT_EQ(last.gain, 1.f);

    cs().setSwitch("fx", false);
    cs().playFx("sounds/pickup.wav");
    cs().playClickSound();
    // Without a name the count covers all effects. It stays at the two played before the switch,
    // so neither muted call reached the backend.
    EXPECT_EQ(audio->effectPlayCount(), 2);
}

// Every write reaches the file at once: a second store opened on the same
// folder sees it without anyone calling flush.
TEST_F(CommonSettingsTest, EveryWriteIsFlushed) {
    const std::string dir = scratchDir() + "/store";
    ASSERT_TRUE(store().open(dir));
    loadData(R"({"category":[{"key":"meadow","cost":{"stars":0}}]})");
    // Fetched after loadData, because that call resets the singleton.
    GameSettingsSingleton* game = GameSettingsSingleton::getInstance();

    struct Case {
        const char* what;
        std::function<void()> write;
        std::function<bool(const eng::SettingsStore&)> check;
    };
    // The cases run in order on one store, and the coin cases build on each other: 70 is set,
    // adding 5 gives 75 available and 5 total, and spending 25 leaves 50. Keys are spelled out
    // here instead of built with StoredKeys, so a changed key name shows up as a failure.
    const Case cases[] = {
        {"setMusic", [&] { cs().setMusic(false); },
         [](const eng::SettingsStore& s) { return !s.getBoolForKey("music", true); }},
        {"setSwitch", [&] { cs().setSwitch("vibrate", false); },
         [](const eng::SettingsStore& s) { return !s.getBoolForKey("vibrate", true); }},
        {"setRated", [&] { cs().setRated(); },
         [](const eng::SettingsStore& s) { return s.getBoolForKey("rated", false); }},
        {"unlock", [&] { cs().unlock("motoxy"); },
         [](const eng::SettingsStore& s) { return !s.getBoolForKey("islock-motoxy", true); }},
        {"setCurrentLevelIndex", [&] { cs().setCurrentLevelIndex("meadow", 4); },
         [](const eng::SettingsStore& s) {
             return s.getIntegerForKey("currentLevelIndexmeadow", 0) == 4;
         }},
        {"setStars", [&] { cs().setStars("meadow", 1, 2); },
         [](const eng::SettingsStore& s) { return s.getIntegerForKey("starsmeadow1", 0) == 2; }},
        {"setCurrentHeroId", [&] { game->setCurrentHeroId("motoxp"); },
         [](const eng::SettingsStore& s) { return s.getStringForKey("CurrentHeroId") == "motoxp"; }},
        {"setCurrentCategory", [&] { game->setCurrentCategory("forest"); },
         [](const eng::SettingsStore& s) {
             return s.getStringForKey("CurrentCategory") == "forest";
         }},
        {"setAvailableCoins", [&] { game->setAvailableCoins(70); },
         [](const eng::SettingsStore& s) { return s.getIntegerForKey("availablecoins") == 70; }},
        {"addCoins", [&] { game->addCoins(5); },
         [](const eng::SettingsStore& s) {
             return s.getIntegerForKey("availablecoins") == 75 &&
                    s.getIntegerForKey("totalcoins") == 5;
         }},
        {"spendCoins", [&] { game->spendCoins(25); },
         [](const eng::SettingsStore& s) { return s.getIntegerForKey("availablecoins") == 50; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        // A new reader for each case, opened after the write, so it has to take the value from the
        // folder.
        eng::SettingsStore reader;
        ASSERT_TRUE(reader.open(dir));
        EXPECT_TRUE(c.check(reader));
    }
}
