/*
 * Holds the latest readback in memory, each capture replacing the last, so only write() touches
 * the disk.
 */
#include "desktop/Screenshot.h"

#include "engine/base/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderBackend.h"

bool Screenshot::capture(eng::RenderBackend& backend) {
    int w = 0, h = 0;
    // The size is stored only after a good read, which hasCapture() relies on.
    if (!backend.readPixels(_pixels, w, h) || w <= 0 || h <= 0) return false;
    _width = w;
    _height = h;
    return true;
}

bool Screenshot::write() const {
    if (!hasCapture()) {
        eng::log("Screenshot: no frame was drawn, nothing written to %s", _path.c_str());
        return false;
    }
    return eng::PngWriter::write(_path, _pixels, _width, _height);
}
