/*
 * Drives an AudioEngine on top of a NullAudioBackend, which makes no sound but remembers what it
 * was told. Each test calls the engine and then reads the backend's record, so it covers both the
 * checks on the arguments and the state kept for music and effects. No time passes here: an effect
 * stays active until it is stopped or pushed out by a newer one.
 */
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/audio/AudioEngine.h"

namespace {

// Drives the front with a null backend it can inspect afterwards.
class NullAudioTest : public ::testing::Test {
protected:
    // The raw pointer must be taken before the move, since the engine owns the backend afterwards.
    // It is good only until the next setBackend call.
    void SetUp() override {
        auto backend = std::make_unique<eng::NullAudioBackend>();
        null = backend.get();
        audio.setBackend(std::move(backend));
    }
    eng::AudioEngine audio;
    eng::NullAudioBackend* null = nullptr;
};

// Walks through stopped, playing and paused. Playing is false while paused, so isMusicPaused is
// needed to tell a pause from a stop. Pausing or resuming with no music loaded must not change the
// state.
TEST_F(NullAudioTest, MusicStateMachine) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();  // nothing playing: stays stopped
    EXPECT_FALSE(null->isMusicPaused());

    audio.playBackgroundMusic("music/menu.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(null->musicFile(), "music/menu.ogg");
    EXPECT_TRUE(null->musicLooping());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(null->isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("music/race.ogg");
    EXPECT_EQ(null->musicFile(), "music/race.ogg");
    EXPECT_FALSE(null->musicLooping());
    // Counts starts only: the resume above didn't add to it.
    EXPECT_EQ(null->musicPlayCount(), 2);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(null->musicFile(), "");
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(NullAudioTest, VolumesAreClampedAndKeptAcrossBackends) {
    struct Case { float in, expected; };
    // The order of the cases matters. NaN comes right after -1, so the value to be kept is 0, and
    // 0.5 comes last, so that the fresh backend below has to receive something other than a
    // default of 0 or 1.
    for (Case c : {Case{0.25f, 0.25f}, Case{2.f, 1.f}, Case{-1.f, 0.f}, Case{std::nanf(""), 0.f}, Case{0.5f, 0.5f}}) {
        audio.setBackgroundMusicVolume(c.in);  // NaN keeps the previous value (0 here)
        audio.setEffectsVolume(c.in);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.expected) << c.in;
        EXPECT_EQ(null->musicVolume(), c.expected) << c.in;
        EXPECT_EQ(null->effectsVolume(), c.expected) << c.in;
    }
    // The engine holds the volumes itself and passes them on to a new backend. From here on the
    // checks use next, because the old backend has been replaced.
    auto fresh = std::make_unique<eng::NullAudioBackend>();
    eng::NullAudioBackend* next = fresh.get();
    audio.setBackend(std::move(fresh));
    EXPECT_EQ(next->musicVolume(), 0.5f);
    EXPECT_EQ(next->effectsVolume(), 0.5f);
    // Null doesn't leave the engine without a backend; it falls back to a silent one.
    audio.setBackend(nullptr);
    ASSERT_NE(dynamic_cast<eng::NullAudioBackend*>(audio.getBackend()), nullptr);
}

// Id 0 means that nothing was played, which is also the answer for an empty file name. Real ids
// differ from each other, so a call on one effect leaves the others alone.
TEST_F(NullAudioTest, EffectsByIdAndAll) {
    unsigned coin = audio.playEffect("sfx/coin.wav");
    unsigned engine = audio.playEffect("sfx/engine.wav", true, 1.2f, -0.5f, 0.8f);
    EXPECT_NE(coin, 0u);
    EXPECT_NE(engine, coin);
    EXPECT_EQ(audio.playEffect(""), 0u);
    ASSERT_NE(null->effect(engine), nullptr);
    EXPECT_TRUE(null->effect(engine)->loop);
    EXPECT_EQ(null->effect(engine)->pan, -0.5f);
    EXPECT_EQ(null->effect(engine)->gain, 0.8f);
    EXPECT_EQ(null->effect(engine)->pitch, 1.2f);

    audio.pauseEffect(engine);
    EXPECT_TRUE(null->isEffectPaused(engine));
    EXPECT_FALSE(null->isEffectPaused(coin));
    audio.resumeEffect(engine);
    EXPECT_FALSE(null->isEffectPaused(engine));

    audio.pauseAllEffects();
    EXPECT_EQ(null->pausedEffectCount(), 2);
    audio.resumeAllEffects();
    EXPECT_EQ(null->pausedEffectCount(), 0);

    audio.stopEffect(coin);
    EXPECT_FALSE(null->isEffectActive(coin));
    EXPECT_TRUE(null->isEffectActive(engine));
    audio.stopEffect(coin);  // twice, and unknown ids: harmless
    audio.stopEffect(0);
    audio.pauseEffect(987654);
    audio.stopAllEffects();
    EXPECT_EQ(null->activeEffectCount(), 0);
    // Totals survive stopping, and the call with the empty name was not counted.
    EXPECT_EQ(null->effectPlayCount(), 2);
    EXPECT_EQ(null->effectPlayCount("sfx/coin.wav"), 1);
}

// Finite values are cut to the nearest limit, so pan 5 becomes 1 and gain -3 becomes 0. Pitch NaN
// becomes the neutral 1. An infinite pan has no meaningful side, so it goes to 0 and not to -1.
TEST_F(NullAudioTest, OutOfRangeEffectArgumentsAreClamped) {
    audio.playEffect("sfx/a.wav", false, std::nanf(""), 5.f, -3.f);
    EXPECT_EQ(null->lastEffect().pitch, 1.f);
    EXPECT_EQ(null->lastEffect().pan, 1.f);
    EXPECT_EQ(null->lastEffect().gain, 0.f);
    audio.playEffect("sfx/a.wav", false, 1.f, -HUGE_VALF, HUGE_VALF);
    EXPECT_EQ(null->lastEffect().pan, 0.f) << "non-finite pan falls back to centre";
    EXPECT_EQ(null->lastEffect().gain, 1.f);
}

// The loop is started first, which makes it the oldest effect of all. The victim must still be the
// oldest one that doesn't loop, here the first coin.
TEST_F(NullAudioTest, FullChannelsDropTheOldestOneShotButKeepLoops) {
    unsigned loop = audio.playEffect("sfx/engine.wav", true);
    unsigned first = audio.playEffect("sfx/coin.wav");
    std::set<unsigned> ids{loop, first};
    // Starts at 2 because the loop and the first coin already hold two channels.
    for (int i = 2; i < eng::NullAudioBackend::kChannels; ++i) ids.insert(audio.playEffect("sfx/coin.wav"));
    EXPECT_EQ(null->activeEffectCount(), eng::NullAudioBackend::kChannels);
    unsigned extra = audio.playEffect("sfx/crash.wav");
    // The new effect gets an id not handed out before, so the dropped coin's id can't control it
    // by accident.
    EXPECT_FALSE(ids.count(extra));
    EXPECT_EQ(null->activeEffectCount(), eng::NullAudioBackend::kChannels);
    EXPECT_FALSE(null->isEffectActive(first));
    EXPECT_TRUE(null->isEffectActive(loop));
    EXPECT_TRUE(null->isEffectActive(extra));

    // Every channel looping: nothing can be dropped, the new effect is not played.
    audio.stopAllEffects();
    for (int i = 0; i < eng::NullAudioBackend::kChannels; ++i) audio.playEffect("sfx/engine.wav", true);
    EXPECT_EQ(audio.playEffect("sfx/coin.wav"), 0u);
}

TEST_F(NullAudioTest, PreloadAndUnload) {
    audio.preloadEffect("sfx/coin.wav");
    EXPECT_TRUE(null->isPreloaded("sfx/coin.wav"));
    audio.unloadEffect("sfx/coin.wav");
    EXPECT_FALSE(null->isPreloaded("sfx/coin.wav"));
}

// Uses the shared instance, while the other tests here build their own engine, so their backends
// and volumes don't reach it.
TEST(AudioEngineSingleton, StartsSilent) {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    EXPECT_EQ(audio, eng::AudioEngine::getInstance());
    EXPECT_NE(dynamic_cast<eng::NullAudioBackend*>(audio->getBackend()), nullptr);
}

}  // namespace
