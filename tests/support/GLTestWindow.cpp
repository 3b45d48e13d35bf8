/*
 * Brings up SDL video, a window and its GL context in turn; the first step to fail sets `error`
 * and leaves the later pointers null.
 */
#include "tests/support/GLTestWindow.h"

#include <cstdlib>

namespace testsupport {

GLTestWindow::GLTestWindow(const char* title, int width, int height) {
    if (!std::getenv("DISPLAY")) {
        error = "no DISPLAY";
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return;
    }
    // Set before SDL_CreateWindow, because SDL uses the attributes when it makes the window and
    // context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    // Covers both failures, since without a window the context stays null.
    if (!context) error = SDL_GetError();
}

GLTestWindow::~GLTestWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace testsupport
