/*
 * Plays music and effects by calling SDL_mixer through the MixerLibrary pointer that init()
 * stores. create() hands out a backend only after init() succeeds, so the playback methods use
 * _mix without checking it. An effect goes from file name to full path, to a cached chunk, to an
 * idle mixer channel, and the id stored in _channels ties the caller to that channel. One-shots
 * end without notice here, so channelOf() checks both the stored id and whether the channel still
 * plays.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerLibrary.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

namespace {
// Clamps before scaling to the mixer's integer range of 0 to 128: 0.5 gives 64, and 1.7 gives 128.
int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    if (const MixerLibrary* mix = MixerLibrary::get()) mix->Mix_FreeChunk(chunk);
}
void SdlMixerAudioBackend::MusicDeleter::operator()(Mix_Music* music) const {
    if (const MixerLibrary* mix = MixerLibrary::get()) mix->Mix_FreeMusic(music);
}

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::create() {
    // The constructor is private so every backend goes through init().
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // On failure the unique_ptr runs the destructor, which undoes just the steps whose flags were
    // set.
    if (!backend->init()) return nullptr;
    return backend;
}

bool SdlMixerAudioBackend::init() {
    _mix = MixerLibrary::get();
    if (!_mix) return false;  // logged where it was loaded
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::log("audio: no audio device (%s); sound is off", SDL_GetError());
        return false;
    }
    _subsystemStarted = true;
    // Mix_Init returns a mask of the decoders that are ready, so the Ogg bit is tested. Its
    // absence is not fatal.
    if ((_mix->Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        eng::log("audio: no Ogg decoder (%s); only WAV plays", Mix_GetError());
    }
    if (_mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::log("audio: cannot open the mixer (%s); sound is off", Mix_GetError());
        return false;
    }
    _audioOpen = true;
    // The mixer's channel count must match _channels, because one index is used for both.
    _mix->Mix_AllocateChannels(kChannels);
    _mix->Mix_VolumeMusic(mixerVolume(_musicVolume));
    return true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (_audioOpen) {
        _mix->Mix_HaltChannel(-1);
        _mix->Mix_HaltMusic();
    }
    // Chunks and music are freed by hand while the mixer is still open; left to the member
    // destructors, they would go after Mix_CloseAudio and Mix_Quit.
    _chunks.clear();
    _music.reset();
    if (_audioOpen) _mix->Mix_CloseAudio();
    if (_subsystemStarted) {
        _mix->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixerAudioBackend::logOnce(const std::string& file, const char* what, const char* error) {
    // Keyed by what went wrong too: a file can fail as music and as an effect.
    if (!_reported.insert(std::string(what) + '|' + file).second) return;
    eng::log("audio: %s %s%s%s", what, file.c_str(), error ? ": " : "", error ? error : "");
}

void SdlMixerAudioBackend::playMusic(const std::string& file, bool loop) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        // A missing file ends in silence rather than the previous track playing on. That track
        // stays loaded, so asking for it again skips the decoding.
        _mix->Mix_HaltMusic();
        logOnce(file, "music not found:", nullptr);
        return;
    }
    if (!_music || path != _musicPath) {
        _mix->Mix_HaltMusic();
        _music.reset(_mix->Mix_LoadMUS(path.c_str()));
        // The path is kept only for a track that loaded. After a failure _music is null, so the
        // next call tries to load again.
        _musicPath = _music ? path : std::string();
        if (!_music) {
            logOnce(file, "cannot decode music", Mix_GetError());
            return;
        }
    }
    // A loop count of -1 repeats until halted, and 0 plays once.
    if (_mix->Mix_PlayMusic(_music.get(), loop ? -1 : 0) != 0) {
        eng::log("audio: cannot play %s: %s", file.c_str(), Mix_GetError());
        return;
    }
    _mix->Mix_VolumeMusic(mixerVolume(_musicVolume));
}

void SdlMixerAudioBackend::stopMusic(bool release) {
    _mix->Mix_HaltMusic();
    // Without release the track stays loaded, and playing the same path again starts it without
    // reading the file.
    if (release) {
        _music.reset();
        _musicPath.clear();
    }
}

void SdlMixerAudioBackend::pauseMusic() { _mix->Mix_PauseMusic(); }
void SdlMixerAudioBackend::resumeMusic() { _mix->Mix_ResumeMusic(); }

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    _musicVolume = volume;
    _mix->Mix_VolumeMusic(mixerVolume(volume));
}

// Mix_PlayingMusic stays true while music is paused, so the paused state has to be asked for
// separately.
bool SdlMixerAudioBackend::isMusicPlaying() const { return _mix->Mix_PlayingMusic() && !_mix->Mix_PausedMusic(); }
bool SdlMixerAudioBackend::isMusicPaused() const { return _mix->Mix_PlayingMusic() && _mix->Mix_PausedMusic(); }

// The chunk returned still belongs to _chunks; callers must not free it, and it is valid until the
// file is unloaded.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logOnce(file, "effect not found:", nullptr);
        return nullptr;
    }
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second.get();  // null = known undecodable
    Mix_Chunk* chunk = _mix->Mix_LoadWAV(path.c_str());
    if (!chunk) logOnce(file, "cannot decode effect", Mix_GetError());
    // A failed decode is stored as null too, so later plays do not read the file again. Unloading
    // the effect removes that entry and allows another try.
    _chunks.emplace(path, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk));
    return chunk;
}

void SdlMixerAudioBackend::preloadEffect(const std::string& file) { chunkFor(file); }

void SdlMixerAudioBackend::unloadEffect(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        // Mix_GetChunk can still name the last chunk of a finished channel, so Mix_Playing is
        // asked as well. Channels using this chunk are halted before the erase below frees it.
        if (it->second && _mix->Mix_Playing(ch) && _mix->Mix_GetChunk(ch) == it->second.get()) {
            _mix->Mix_HaltChannel(ch);
            _channels[ch].id = 0;
        }
    }
    _chunks.erase(it);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                          float gain) {
    // Pitch is ignored: SDL_mixer has no per-channel rate control, and the
    // game only uses it for small variations.
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return 0;
    int channel = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        // A paused channel still counts as playing, so a paused effect is not overwritten.
        if (!_mix->Mix_Playing(ch)) {
            channel = ch;
            break;
        }
    }
    if (channel < 0) return 0;  // every channel busy: drop this one
    // Volume and pan go on before the sound starts so it never blips.
    _channels[channel].gain = gain;
    _channels[channel].id = _nextId++;
    if (_nextId == 0) _nextId = 1;
    applyChannelVolume(channel);
    const float p = std::clamp(pan, -1.f, 1.f);
    // Panning only turns down the far side, and the centre keeps both at 255. A pan of 0.5 gives
    // left 128 and right 255; -1 gives left 255 and right 0.
    auto left = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f - p)));
    auto right = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f + p)));
    _mix->Mix_SetPanning(channel, left, right);
    if (_mix->Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        eng::log("audio: cannot play %s: %s", file.c_str(), Mix_GetError());
        // The id was assigned before the start, so it is withdrawn when the start fails.
        _channels[channel].id = 0;
        return 0;
    }
    return _channels[channel].id;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
    if (id == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        // A finished channel keeps its old id until reused; it is no longer that effect.
        if (_channels[ch].id == id) return _mix->Mix_Playing(ch) ? ch : -1;
    }
    return -1;
}

void SdlMixerAudioBackend::applyChannelVolume(int channel) {
    // The product is clamped, not each factor: volume 0.5 with gain 0.5 sets 32 of 128, while
    // volume 0.5 with gain 2 reaches the full 128.
    _mix->Mix_Volume(channel, mixerVolume(_effectsVolume * _channels[channel].gain));
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch < 0) return;
    _mix->Mix_HaltChannel(ch);
    _channels[ch].id = 0;
}

void SdlMixerAudioBackend::pauseEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) _mix->Mix_Pause(ch);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) _mix->Mix_Resume(ch);
}

void SdlMixerAudioBackend::pauseAllEffects() { _mix->Mix_Pause(-1); }
void SdlMixerAudioBackend::resumeAllEffects() { _mix->Mix_Resume(-1); }

void SdlMixerAudioBackend::stopAllEffects() {
    // Channel -1 addresses all channels at once; the ids are then cleared to match.
    _mix->Mix_HaltChannel(-1);
    for (Channel& c : _channels) c.id = 0;
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (int ch = 0; ch < kChannels; ++ch) {
        // Channels with id 0 can be skipped because playEffect sets the volume before each start.
        if (_channels[ch].id != 0) applyChannelVolume(ch);
    }
}

bool SdlMixerAudioBackend::isEffectActive(unsigned id) const { return channelOf(id) >= 0; }

bool SdlMixerAudioBackend::isEffectPaused(unsigned id) const {
    int ch = channelOf(id);
    return ch >= 0 && _mix->Mix_Paused(ch);
}

}  // namespace eng
