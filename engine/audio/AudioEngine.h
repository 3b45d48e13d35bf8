#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

// The game's one door to sound: music and effects, forwarded to a backend
// (silent NullAudioBackend until the host sets a real one). It sanitises
// volumes, pans and gains so backends never see NaN or out-of-range values.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // nullptr puts back a NullAudioBackend. The current volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);  // [0, 1]
    float getBackgroundMusicVolume() const { return _musicVolume; }
    bool isBackgroundMusicPlaying() const;

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Returns the effect's id, 0 when nothing plays. pan: -1 left .. 1 right;
    // gain in [0, 1], scaled by the effects volume.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f,
                        float pan = 0.f, float gain = 1.f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);  // [0, 1]
    float getEffectsVolume() const { return _effectsVolume; }

private:
    std::unique_ptr<AudioBackend> _backend;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
};

}  // namespace eng
