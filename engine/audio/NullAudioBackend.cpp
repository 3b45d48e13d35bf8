/*
 * Plays nothing and instead records music and effect requests for callers to read back. Playing an
 * effect claims a slot in the channel array and returns an id, which the per-effect calls look up
 * through find(). Stopping only zeroes a slot's id, so its other fields stay until the next play
 * overwrites them. The play counters and the last effect outlive the channels they came from.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace eng {

namespace {
// Room for an effect's file name, so that playing one copies without allocating.
constexpr std::size_t kFileNameRoom = 96;
}  // namespace

NullAudioBackend::NullAudioBackend() {
    for (Channel& c : _channels) c.call.file.reserve(kFileNameRoom);
    _lastEffect.file.reserve(kFileNameRoom);
}

void NullAudioBackend::playMusic(const std::string& file, bool loop) {
    if (file.empty()) return;
    _musicFile = file;
    _musicLoop = loop;
    _musicPlaying = true;
    // A pause left from the previous track must not carry over, or the new one would report itself
    // paused.
    _musicPaused = false;
    ++_musicPlays;
}

void NullAudioBackend::stopMusic(bool) {
    _musicFile.clear();
    _musicPlaying = false;
    _musicPaused = false;
}

void NullAudioBackend::pauseMusic() {
    if (_musicPlaying) _musicPaused = true;
}

void NullAudioBackend::resumeMusic() { _musicPaused = false; }

void NullAudioBackend::setMusicVolume(float volume) { _musicVolume = volume; }

bool NullAudioBackend::isMusicPlaying() const { return _musicPlaying && !_musicPaused; }

bool NullAudioBackend::isMusicPaused() const { return _musicPlaying && _musicPaused; }

void NullAudioBackend::preloadEffect(const std::string& file) {
    if (file.empty()) return;
    _preloaded.insert(file);
    // emplace leaves an existing count alone, so preloading a file again does not reset it.
    _playsByFile.emplace(file, 0);  // its counter made now, not at its first play
}

void NullAudioBackend::unloadEffect(const std::string& file) { _preloaded.erase(file); }

unsigned NullAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (file.empty()) return 0;
    // A free channel, else the oldest one-shot (a mixer with every channel
    // busy drops something; looping effects are kept).
    Channel* slot = nullptr;
    for (Channel& c : _channels) {
        if (c.id == 0) {
            slot = &c;
            break;
        }
    }
    // With no free slot, the smallest startOrder among one-shots loses its place: of a loop at 5
    // and one-shots at 7 and 9, the one at 7 goes. Its old id then no longer resolves.
    if (!slot) {
        for (Channel& c : _channels) {
            if (!c.call.loop && (!slot || c.startOrder < slot->startOrder)) slot = &c;
        }
    }
    // Reached when every channel holds a loop; the request is dropped without being counted.
    if (!slot) return 0;
    slot->id = _nextId++;
    // Zero means a free channel or no effect, so the counter skips it when it wraps.
    if (_nextId == 0) _nextId = 1;
    slot->paused = false;
    slot->startOrder = ++_startCounter;
    slot->call.file = file;
    slot->call.loop = loop;
    slot->call.pitch = pitch;
    slot->call.pan = pan;
    slot->call.gain = gain;
    _lastEffect = slot->call;
    ++_effectPlays;
    ++_playsByFile[file];
    return slot->id;
}

NullAudioBackend::Channel* NullAudioBackend::find(unsigned id) {
    // Free channels hold id 0, so without this check a lookup of 0 would return one of them as
    // active.
    if (id == 0) return nullptr;
    for (Channel& c : _channels) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

const NullAudioBackend::Channel* NullAudioBackend::find(unsigned id) const {
    // The non-const overload writes nothing, so one search serves both.
    return const_cast<NullAudioBackend*>(this)->find(id);
}

void NullAudioBackend::stopEffect(unsigned id) {
    if (Channel* c = find(id)) c->id = 0;
}

void NullAudioBackend::pauseEffect(unsigned id) {
    if (Channel* c = find(id)) c->paused = true;
}

void NullAudioBackend::resumeEffect(unsigned id) {
    if (Channel* c = find(id)) c->paused = false;
}

void NullAudioBackend::pauseAllEffects() {
    for (Channel& c : _channels) {
        if (c.id != 0) c.paused = true;
    }
}

void NullAudioBackend::resumeAllEffects() {
    for (Channel& c : _channels) c.paused = false;
}

void NullAudioBackend::stopAllEffects() {
    for (Channel& c : _channels) {
        c.id = 0;
        c.paused = false;
    }
}

void NullAudioBackend::setEffectsVolume(float volume) { _effectsVolume = volume; }

bool NullAudioBackend::isEffectActive(unsigned id) const { return find(id) != nullptr; }

bool NullAudioBackend::isEffectPaused(unsigned id) const {
    const Channel* c = find(id);
    return c && c->paused;
}

int NullAudioBackend::effectPlayCount(const std::string& file) const {
    auto it = _playsByFile.find(file);
    // Uses find rather than operator[], which would add an entry for each name asked about.
    return it == _playsByFile.end() ? 0 : it->second;
}

int NullAudioBackend::activeEffectCount() const {
    return static_cast<int>(std::count_if(_channels.begin(), _channels.end(), [](const Channel& c) { return c.id != 0; }));
}

int NullAudioBackend::pausedEffectCount() const {
    return static_cast<int>(
        std::count_if(_channels.begin(), _channels.end(), [](const Channel& c) { return c.id != 0 && c.paused; }));
}

bool NullAudioBackend::isPreloaded(const std::string& file) const { return _preloaded.count(file) != 0; }

const NullAudioBackend::EffectCall* NullAudioBackend::effect(unsigned id) const {
    const Channel* c = find(id);
    // Points into the channel itself, so a later play that reuses the slot changes what the caller
    // sees.
    return c ? &c->call : nullptr;
}

}  // namespace eng
