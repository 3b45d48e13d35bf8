#pragma once

namespace eng {

// Bits per channel of the GL surface the host asks for before it opens the
// window (the application fills it in initGLContextAttrs).
struct GLContextAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

}  // namespace eng
