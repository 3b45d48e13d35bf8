#pragma once
#include <string>

namespace eng {

// What plays the sound. File names are as the game gave them (resolved
// through FileUtils by backends that read files). Volumes, gains and pans
// arrive already clamped by AudioEngine: volume/gain in [0, 1], pan in
// [-1 (left), 1 (right)]. Effect ids are never 0; 0 means "nothing played".
class AudioBackend {
public:
    virtual ~AudioBackend();

    virtual void playMusic(const std::string& file, bool loop) = 0;
    // release: also drop the decoded music.
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Playing and not paused.
    virtual bool isMusicPlaying() const = 0;
    virtual bool isMusicPaused() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // Scales every effect's own gain.
    virtual void setEffectsVolume(float volume) = 0;
    // Still sounding or paused (not finished, not stopped).
    virtual bool isEffectActive(unsigned id) const = 0;
    virtual bool isEffectPaused(unsigned id) const = 0;
};

}  // namespace eng
