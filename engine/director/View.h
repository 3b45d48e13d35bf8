#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/director/GLContextAttrs.h"

namespace eng {

// Where frames end up: a window with a GL context (made by the host) or a
// headless stand-in. The frame size in points is the window size the whole
// game lays itself out against.
class View : public Ref {
public:
    using Factory = std::function<View*(const std::string& title)>;

    virtual Size getFrameSize() const = 0;
    virtual bool isHeadless() const = 0;
    // Presents the finished frame; nothing to do without a window.
    virtual void swapBuffers() {}
    // Asks the platform not to dim or lock the screen while playing.
    virtual void setKeepScreenOn(bool on) {}

    const std::string& getTitle() const { return _title; }
    virtual void setTitle(const std::string& title) { _title = title; }

    // The surface attributes the host reads when it creates the GL context.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // The host installs how to make "a window titled X"; without one a
    // headless view of the default size is made.
    static void setFactory(Factory factory);
    // Autoreleased view, never nullptr.
    static View* createWithTitle(const std::string& title);

protected:
    View() = default;

private:
    std::string _title;
};

}  // namespace eng
