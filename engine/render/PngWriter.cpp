/*
 * Writes RGBA8 pixels to a PNG file through libpng's simplified API. The vector overload checks
 * that the buffer is big enough and then calls the pointer overload, which has to trust its caller
 * for that.
 */
#include "engine/render/PngWriter.h"

#include <png.h>

#include <cstring>

#include "engine/base/Log.h"

namespace eng {

bool PngWriter::write(const std::string& path, const uint8_t* rgba, int w, int h) {
    if (!rgba || w <= 0 || h <= 0) {
        log("PngWriter: nothing to write to '%s' (%dx%d)", path.c_str(), w, h);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGBA;
    // The stride of w * 4 means tightly packed rows, the first one at the top.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, w * 4, nullptr)) {
        log("PngWriter: cannot write '%s': %s", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool PngWriter::write(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
    // A larger buffer is accepted and its tail ignored; 2x2 pixels need 16 bytes.
    if (w <= 0 || h <= 0 || rgba.size() < std::size_t(w) * std::size_t(h) * 4) {
        log("PngWriter: %zu bytes do not hold %dx%d pixels for '%s'", rgba.size(), w, h,
            path.c_str());
        return false;
    }
    return write(path, rgba.data(), w, h);
}

}  // namespace eng
