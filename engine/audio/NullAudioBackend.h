#pragma once
#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Silent backend for headless runs and tests: it only records what it was
// asked to do. Effects sit on a fixed set of channels like a real mixer; a
// one-shot effect stays "active" until stopped or until its channel is taken
// by a newer effect when all are busy, so memory stays bounded.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    struct EffectCall {
        std::string file;
        bool loop = false;
        float pitch = 1.f, pan = 0.f, gain = 1.f;
    };

    NullAudioBackend();

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;
    bool isMusicPaused() const override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool isEffectActive(unsigned id) const override;
    bool isEffectPaused(unsigned id) const override;

    // Recorded state.
    const std::string& musicFile() const { return _musicFile; }  // "" after stop
    bool musicLooping() const { return _musicLoop; }
    float musicVolume() const { return _musicVolume; }
    int musicPlayCount() const { return _musicPlays; }
    float effectsVolume() const { return _effectsVolume; }
    int effectPlayCount() const { return _effectPlays; }
    int effectPlayCount(const std::string& file) const;
    int activeEffectCount() const;
    int pausedEffectCount() const;
    bool isPreloaded(const std::string& file) const;
    const EffectCall& lastEffect() const { return _lastEffect; }
    // The call that started an active effect; nullptr when it is not active.
    const EffectCall* effect(unsigned id) const;

private:
    struct Channel {
        unsigned id = 0;  // 0 = free
        bool paused = false;
        unsigned long startOrder = 0;
        EffectCall call;
    };
    Channel* find(unsigned id);
    const Channel* find(unsigned id) const;

    std::string _musicFile;
    bool _musicLoop = false, _musicPlaying = false, _musicPaused = false;
    float _musicVolume = 1.f, _effectsVolume = 1.f;
    int _musicPlays = 0, _effectPlays = 0;
    unsigned _nextId = 1;
    unsigned long _startCounter = 0;
    std::array<Channel, kChannels> _channels;
    std::map<std::string, int> _playsByFile;
    std::set<std::string> _preloaded;
    EffectCall _lastEffect;
};

}  // namespace eng
