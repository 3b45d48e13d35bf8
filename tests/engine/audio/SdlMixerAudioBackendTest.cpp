#include "engine/audio/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

// Writes the low byte first, as WAV requires, whatever the byte order of the host. 22050 is 0x5622
// and comes out as 22 56.
void put16(std::string& s, uint16_t v) { s.push_back(char(v & 0xff)), s.push_back(char(v >> 8)); }
void put32(std::string& s, uint32_t v) { put16(s, uint16_t(v & 0xffff)), put16(s, uint16_t(v >> 16)); }

// A mono 16-bit PCM WAV of a 440 Hz sine.
void writeSineWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string w = "RIFF";
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the
    // data header, then two bytes per sample. Two seconds are 44100 samples, so the field holds 36
    // + 88200 = 88236.
    put32(w, 36 + samples * 2);
    w += "WAVEfmt ";
    put32(w, 16);
    put16(w, 1);  // PCM
    put16(w, 1);  // mono
    put32(w, rate);
    // Bytes per second, which is the rate times one channel times two bytes.
    put32(w, rate * 2);
    put16(w, 2);
    put16(w, 16);
    w += "data";
    put32(w, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // The cast goes through int16_t because converting a negative double straight to an
        // unsigned type is undefined. A peak of 8000 fits well within 16 bits.
        put16(w, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate))));
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // backend opens it.
    std::ofstream(path, std::ios::binary) << w;
}

class SdlMixerTest : public ::testing::Test {
protected:
    // Must run before the device is opened. The last argument 0 keeps a driver that is already set
    // in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        writeSineWav(dir + "/long.wav", 2.0);
        // Short enough for a test to wait for its end, while long.wav outlasts the checks made on
        // it.
        writeSineWav(dir + "/blip.wav", 0.05);
        std::ofstream(dir + "/broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
        eng::FileUtils::getInstance()->setSearchPaths({dir});
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        audio = eng::SdlMixerAudioBackend::create();
        ASSERT_NE(audio, nullptr) << "the dummy audio driver should always open";
        // Lines logged while opening the device must not count in the tests that check the log.
        logs.clear();
    }
    // The backend goes first, while the sink and the search path are still in place. The sink
    // captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override {
        audio.reset();
        eng::setLogSink(nullptr);
        eng::FileUtils::getInstance()->setSearchPaths({});
    }

    testsupport::TempDir tmp{"audio"};
    // Built from tmp, so it has to be declared after it.
    const std::string dir = tmp.path().string();
    std::vector<std::string> logs;
    std::unique_ptr<eng::SdlMixerAudioBackend> audio;
};

TEST_F(SdlMixerTest, EffectsPauseResumeAndStopByIdAndAll) {
    unsigned a = audio->playEffect("long.wav", true, 1.f, -1.f, 0.5f);
    unsigned b = audio->playEffect("long.wav", false, 1.f, 0.7f, 1.f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->isEffectActive(a));
    EXPECT_TRUE(audio->isEffectActive(b));

    audio->pauseEffect(a);
    EXPECT_TRUE(audio->isEffectPaused(a));
    EXPECT_FALSE(audio->isEffectPaused(b));
    audio->resumeEffect(a);
    EXPECT_FALSE(audio->isEffectPaused(a));

    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(a) && audio->isEffectPaused(b));
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(a) || audio->isEffectPaused(b));
    audio->setEffectsVolume(0.3f);

    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectActive(a));
    EXPECT_TRUE(audio->isEffectActive(b));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectActive(b));
    audio->stopEffect(a);  // stale ids are harmless
    audio->pauseEffect(12345);
    EXPECT_TRUE(logs.empty());
}

TEST_F(SdlMixerTest, AFinishedEffectsIdGoesStale) {
    unsigned id = audio->playEffect("blip.wav", false, 1.f, 0.f, 1.f);
    ASSERT_NE(id, 0u);
    // The deadline keeps a clip that never ends from hanging the run. A steady clock is used so
    // that a change of the system time can't shorten or stretch the wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio->isEffectActive(id) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio->isEffectActive(id));
    // Its channel is reused; the old id must not reach the new effect.
    unsigned next = audio->playEffect("long.wav", true, 1.f, 0.f, 1.f);
    // An id must therefore identify one playback and not just a channel, or this call would
    // silence the new effect.
    audio->stopEffect(id);
    EXPECT_TRUE(audio->isEffectActive(next));
}

// Loops never end by themselves, so every channel stays taken and the next call has to return 0.
TEST_F(SdlMixerTest, EveryChannelBusyDropsTheNewEffect) {
    for (int i = 0; i < eng::SdlMixerAudioBackend::kChannels; ++i) {
        ASSERT_NE(audio->playEffect("long.wav", true, 1.f, 0.f, 1.f), 0u);
    }
    EXPECT_EQ(audio->playEffect("long.wav", true, 1.f, 0.f, 1.f), 0u);
}

TEST_F(SdlMixerTest, MusicPlaysPausesAndStops) {
    audio->setMusicVolume(0.4f);
    audio->playMusic("long.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    // A paused track counts as not playing, and after a stop it is neither playing nor paused.
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_TRUE(audio->isMusicPaused());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->playMusic("long.wav", false);  // same file again: reuses the decoded music
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic(true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_TRUE(logs.empty());
}

TEST_F(SdlMixerTest, MissingAndBrokenFilesAreLoggedOnceAndPlayNothing) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio->playEffect("missing.wav", false, 1.f, 0.f, 1.f), 0u);
        EXPECT_EQ(audio->playEffect("broken.wav", false, 1.f, 0.f, 1.f), 0u);
        audio->preloadEffect("broken.wav");
        audio->playMusic("missing.ogg", true);
        EXPECT_FALSE(audio->isMusicPlaying());
    }
    audio->playMusic("broken.wav", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    // Four lines from all these calls: missing.wav and broken.wav as effects, missing.ogg and
    // broken.wav as music. A broken file is reported once for each of the two uses, and neither
    // the repeats nor the preload add a line.
    EXPECT_EQ(logs.size(), 4u);
    for (const auto& line : logs) EXPECT_EQ(line.rfind("audio: ", 0), 0u) << line;
}

// A channel plays from the loaded samples, so unloading must end the effect before they are
// released.
TEST_F(SdlMixerTest, UnloadStopsThatEffect) {
    audio->preloadEffect("long.wav");
    unsigned id = audio->playEffect("long.wav", true, 1.f, 0.f, 1.f);
    ASSERT_TRUE(audio->isEffectActive(id));
    audio->unloadEffect("long.wav");
    EXPECT_FALSE(audio->isEffectActive(id));
    EXPECT_NE(audio->playEffect("long.wav", false, 1.f, 0.f, 1.f), 0u) << "loads again on demand";
}

}  // namespace
