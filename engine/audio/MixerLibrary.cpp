#include "engine/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/base/Log.h"

namespace eng {

namespace {
#ifndef __EMSCRIPTEN__
// The name the library's package installs for programs built against it.
constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";
#endif
}  // namespace

const MixerLibrary* MixerLibrary::get() {
    static MixerLibrary* library = [] {
        auto* made = new MixerLibrary();  // lives as long as the process: the library is never closed
        if (made->load()) return made;
        delete made;
        return static_cast<MixerLibrary*>(nullptr);
    }();
    return library;
}

bool MixerLibrary::load() {
#ifdef __EMSCRIPTEN__
#define TAVROX_MIXER_LINK(name) name = &::name;
    TAVROX_MIXER_CALLS(TAVROX_MIXER_LINK)
#undef TAVROX_MIXER_LINK
    return true;
#else
    void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        log("audio: cannot load %s (%s); sound is off", kLibraryFile, why ? why : "unknown");
        return false;
    }
    bool complete = true;
#define TAVROX_MIXER_FIND(name)                                                        \
    name = reinterpret_cast<decltype(name)>(dlsym(handle, #name));                    \
    if (!name) {                                                                      \
        log("audio: %s has no %s; sound is off", kLibraryFile, #name);                \
        complete = false;                                                             \
    }
    TAVROX_MIXER_CALLS(TAVROX_MIXER_FIND)
#undef TAVROX_MIXER_FIND
    // Kept open even when incomplete: nothing of it is called then.
    return complete;
#endif
}

}  // namespace eng
