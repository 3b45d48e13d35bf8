#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/director/GLContextAttrs.h"
#include "engine/director/View.h"

// The desktop window with its GL context. The frame size the game lays out
// against is the window's size when it opened; after a fullscreen toggle the
// picture is stretched to the new size (the GL backend takes the drawable
// size for its viewport) and the input mapper scales mouse points.
class DesktopView : public eng::View {
public:
    // Needs SDL video started. nullptr (logged) when no window or context can
    // be made, even with plainer surface attributes.
    static DesktopView* create(const std::string& title, int width, int height, bool fullscreen,
                               const eng::GLContextAttrs& attrs);
    ~DesktopView() override;

    eng::Size getFrameSize() const override { return _frameSize; }
    bool isHeadless() const override { return false; }
    // Runs the before-swap hook (screenshots read the frame there), then presents.
    void swapBuffers() override;
    void setKeepScreenOn(bool on) override;
    void setTitle(const std::string& title) override;

    void setBeforeSwap(std::function<void()> hook) { _beforeSwap = std::move(hook); }
    void toggleFullscreen();
    bool isFullscreen() const;
    // Present window size in points.
    eng::Size getWindowSize() const;
    SDL_Window* getWindow() const { return _window; }

private:
    DesktopView() = default;
    bool open(const std::string& title, int width, int height, bool fullscreen,
              const eng::GLContextAttrs& attrs);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    eng::Size _frameSize;
    std::function<void()> _beforeSwap;
};
