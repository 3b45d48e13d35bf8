#pragma once
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class MixerLibrary;

// Sound through SDL_mixer (loaded with the first backend, see MixerLibrary). Effects are decoded once and cached by full path;
// an effect id maps to the mixer channel it plays on. Files that are missing
// or do not decode are logged once and play nothing.
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device; nullptr (logged) when there is none.
    static std::unique_ptr<SdlMixerAudioBackend> create();
    ~SdlMixerAudioBackend() override;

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

private:
    SdlMixerAudioBackend() = default;
    bool init();
    Mix_Chunk* chunkFor(const std::string& file);
    // Channel playing effect `id`, or -1.
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);
    void logOnce(const std::string& file, const char* what, const char* error);

    struct ChunkDeleter { void operator()(Mix_Chunk* chunk) const; };
    struct MusicDeleter { void operator()(Mix_Music* music) const; };
    struct Channel {
        unsigned id = 0;
        float gain = 1.f;
    };

    const MixerLibrary* _mix = nullptr;  // set by init(); never null after it succeeds
    bool _audioOpen = false;
    bool _subsystemStarted = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> _chunks;  // by full path
    std::unique_ptr<Mix_Music, MusicDeleter> _music;
    std::string _musicPath;
    std::set<std::string> _reported;
    std::array<Channel, kChannels> _channels;
    unsigned _nextId = 1;
    float _effectsVolume = 1.f;
    float _musicVolume = 1.f;
};

}  // namespace eng
