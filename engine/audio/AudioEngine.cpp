/*
 * Forwards sound calls to the one backend it owns, cleaning up numeric arguments first. The
 * constructor installs a silent backend and setBackend replaces null with one, so the other
 * methods use _backend without a check. Both volumes are also kept here, which lets a new backend
 * be given the current settings.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/NullAudioBackend.h"

namespace eng {

namespace {
// The finite test comes first because comparisons with NaN are false and would not clamp it
// predictably. Infinity also yields the fallback, not hi.
float clampOr(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::min(hi, std::max(lo, v));
}
}  // namespace

// Built on the first call and shared by later ones.
AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<NullAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (_backend) {
        // The old backend is silenced before it is replaced; what was playing does not carry over,
        // only the volumes do.
        _backend->stopAllEffects();
        _backend->stopMusic(true);
    }
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) { _backend->playMusic(file, loop); }
void AudioEngine::stopBackgroundMusic(bool release) { _backend->stopMusic(release); }
void AudioEngine::pauseBackgroundMusic() { _backend->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { _backend->resumeMusic(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The current volume is the fallback, so NaN changes nothing, while 1.5 becomes 1.
    _musicVolume = clampOr(volume, 0.f, 1.f, _musicVolume);
    _backend->setMusicVolume(_musicVolume);
}

bool AudioEngine::isBackgroundMusicPlaying() const { return _backend->isMusicPlaying(); }

void AudioEngine::preloadEffect(const std::string& file) { _backend->preloadEffect(file); }
void AudioEngine::unloadEffect(const std::string& file) { _backend->unloadEffect(file); }

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Non-finite values turn neutral: pitch 1, centred pan, full gain. Pitch cannot reach the
    // backend as zero or negative: 0 becomes 0.01.
    return _backend->playEffect(file, loop, clampOr(pitch, 0.01f, 100.f, 1.f), clampOr(pan, -1.f, 1.f, 0.f),
                                clampOr(gain, 0.f, 1.f, 1.f));
}

void AudioEngine::stopEffect(unsigned id) { _backend->stopEffect(id); }
void AudioEngine::pauseEffect(unsigned id) { _backend->pauseEffect(id); }
void AudioEngine::resumeEffect(unsigned id) { _backend->resumeEffect(id); }
void AudioEngine::pauseAllEffects() { _backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { _backend->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { _backend->stopAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    // Stored already clamped, so the getter and a later setBackend see the value the backend was
    // given.
    _effectsVolume = clampOr(volume, 0.f, 1.f, _effectsVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

}  // namespace eng
