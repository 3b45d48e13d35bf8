/*
 * Opens an SDL window with a GL context and presents it to the engine as a view. create builds the
 * object and open does the fallible work, trying two surface formats; the other methods act on the
 * window that results.
 */
#include "desktop/DesktopView.h"

#include "engine/base/Log.h"

namespace {

// SDL reads these attributes when the window and its context are created, so they must be set
// before each attempt.
void setSurfaceAttributes(const eng::GLContextAttrs& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The backend is written to GL 2.1 (the GLES 2 subset).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

}  // namespace

DesktopView* DesktopView::create(const std::string& title, int width, int height, bool fullscreen,
                                 const eng::GLContextAttrs& attrs) {
    auto* view = new DesktopView;
    if (!view->open(title, width, height, fullscreen, attrs)) {
        view->release();
        return nullptr;
    }
    // The pool holds the new view's reference, so a caller that keeps the view takes its own, as
    // DesktopHost does with a RefPtr.
    view->autorelease();
    return view;
}

bool DesktopView::open(const std::string& title, int width, int height, bool fullscreen,
                       const eng::GLContextAttrs& attrs) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // What the game asked for first; a plain 8-bit colour surface if the
    // display cannot give that.
    eng::GLContextAttrs plain;
    plain.alpha = 0;
    plain.depth = 16;
    plain.stencil = 0;
    const eng::GLContextAttrs* tries[] = {&attrs, &plain};
    for (const eng::GLContextAttrs* a : tries) {
        setSurfaceAttributes(*a);
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
        if (_window) _context = SDL_GL_CreateContext(_window);
        if (_context) break;
        eng::log("DesktopView: no %dx%d GL window with r%d g%d b%d a%d depth %d stencil %d: %s", width,
                 height, a->red, a->green, a->blue, a->alpha, a->depth, a->stencil, SDL_GetError());
        // The pixel format belongs to the window, so the next try needs a new one. Clearing the
        // pointer keeps the destructor from destroying it twice.
        if (_window) SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context) return false;
    SDL_GL_MakeCurrent(_window, _context);
    // Waits for vertical sync where the driver allows it, else swaps at once.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    int w = width, h = height;
    // The size is read back because a fullscreen window takes the desktop's size, not the one
    // asked for.
    SDL_GetWindowSize(_window, &w, &h);
    _frameSize = eng::Size(float(w), float(h));
    View::setTitle(title);
    return true;
}

DesktopView::~DesktopView() {
    // The context goes before the window it was made for.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

void DesktopView::swapBuffers() {
    // Runs before the swap, since the back buffer's contents are undefined afterwards and a
    // picture could no longer be read from it.
    if (_beforeSwap) _beforeSwap();
    if (_window) SDL_GL_SwapWindow(_window);
}

void DesktopView::setKeepScreenOn(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopView::setTitle(const std::string& title) {
    View::setTitle(title);
    if (_window) SDL_SetWindowTitle(_window, title.c_str());
}

bool DesktopView::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers both modes.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopView::toggleFullscreen() {
    if (!_window) return;
    if (SDL_SetWindowFullscreen(_window, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        eng::log("DesktopView: fullscreen toggle failed: %s", SDL_GetError());
}

eng::Size DesktopView::getWindowSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return {float(w), float(h)};
}
