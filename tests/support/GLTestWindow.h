#pragma once
#include <string>

#include <SDL.h>

namespace testsupport {

// A hidden window with a GL 2.1 context current, or why there is none
// (`error` set; tests skip then).
class GLTestWindow {
public:
    GLTestWindow(const char* title, int width, int height);
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    std::string error;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

}  // namespace testsupport
