#pragma once
#include <SDL_mixer.h>

namespace eng {

// The SDL_mixer calls the audio backend makes. On the desktop the library is
// loaded when the first backend opens, not with the program: a headless run
// (tests, tools, races without a window) never plays a sound and so never
// pays for loading it and the forty libraries it brings (MIDI, MP3, FLAC,
// Opus decoders, PulseAudio, JACK, GLib), a third of such a run's start-up.
// The browser build links it in.
class MixerLibrary {
public:
    // Loaded once; null (logged once) when the library or one of its calls is
    // missing, and then the game runs silent.
    static const MixerLibrary* get();

#define TAVROX_MIXER_CALLS(X)                                                                  \
    X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels)         \
    X(Mix_VolumeMusic) X(Mix_Volume) X(Mix_HaltChannel) X(Mix_HaltMusic) X(Mix_FreeChunk)      \
    X(Mix_FreeMusic) X(Mix_LoadMUS) X(Mix_PlayMusic) X(Mix_PauseMusic) X(Mix_ResumeMusic)      \
    X(Mix_PlayingMusic) X(Mix_PausedMusic) X(Mix_LoadWAV) X(Mix_Playing) X(Mix_GetChunk)       \
    X(Mix_SetPanning) X(Mix_PlayChannel) X(Mix_Pause) X(Mix_Resume) X(Mix_Paused)
#define TAVROX_MIXER_MEMBER(name) decltype(&::name) name = nullptr;
    TAVROX_MIXER_CALLS(TAVROX_MIXER_MEMBER)
#undef TAVROX_MIXER_MEMBER

private:
    MixerLibrary() = default;
    bool load();
};

}  // namespace eng
