// What the platform alone costs before a game draws anything: a process that
// loads the game's libraries, opens the same GL window and audio device the
// game does and presents one cleared frame. scripts/bench-table runs it next
// to the game so the launch and memory figures can be read against it.
// Prints "first-frame" once the frame is presented, then closes everything.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <memory>

#include "desktop/DesktopView.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/director/View.h"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "gl_window_probe: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        eng::RefPtr<DesktopView> window(
            DesktopView::create("probe", 1280, 720, false, eng::View::getGLContextAttrs()));
        auto audio = eng::SdlMixerAudioBackend::create();
        if (!window) {
            std::fprintf(stderr, "gl_window_probe: no GL window: %s\n", SDL_GetError());
            status = 1;
        } else {
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            window->swapBuffers();
            std::printf("first-frame\n");
            std::fflush(stdout);
        }
    }
    eng::AutoreleasePool::getInstance().clear();
    SDL_Quit();
    return status;
}
