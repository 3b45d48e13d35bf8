/*
 * Turns PNG files or PNG bytes in memory into premultiplied RGBA8 pixels. A file is read whole
 * into a buffer and passed to the in-memory decoder, which checks the byte count, the header and
 * the dimensions, in that order, before libpng sees the data. The same header parser serves the
 * probe that learns a picture's size without decoding it. Failures while loading go through one
 * helper that empties the picture and keeps the reason, so a failed load does not leave an earlier
 * picture behind.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace eng {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores integers with the highest byte first; shifting the bytes together works on any host
// byte order and needs no alignment. The bytes 00 00 01 00 give 256.
uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// Returns false so that a caller can record the reason and leave in one statement.
bool Image::fail(const std::string& why) {
    _error = why;
    _width = _height = 0;
    _data.clear();
    return false;
}

bool Image::readPngHeader(const uint8_t* data, std::size_t size, int& w, int& h) {
    // Signature, then the IHDR chunk: length 13, type, width, height, ...
    if (!data || size < 8 + 8 + 13) return false;
    if (std::memcmp(data, kPngSignature, 8) != 0) return false;
    if (readBigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    // IHDR's fields start at byte 16: 8 of signature, 4 of chunk length, 4 of chunk type.
    uint32_t width = readBigEndian32(data + 16), height = readBigEndian32(data + 20);
    // The format caps both at 2^31 - 1.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return false;
    // The outputs are written only once the header has passed, and the range check above makes
    // both casts lossless.
    w = int(width);
    h = int(height);
    return true;
}

void Image::premultiply(uint8_t* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        unsigned a = rgba[3];
        if (a == 255) continue;
        // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 is (25600 +
        // 127) / 255 = 100. Alpha 0 gives 0, and the result never exceeds alpha.
        rgba[0] = uint8_t((rgba[0] * a + 127) / 255);
        rgba[1] = uint8_t((rgba[1] * a + 127) / 255);
        rgba[2] = uint8_t((rgba[2] * a + 127) / 255);
    }
}

bool Image::initWithPngFile(const std::string& fullPath) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fullPath.c_str(), "rb"));
    if (!file) return fail("cannot open picture '" + fullPath + "'");
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return fail("cannot read '" + fullPath + "'");
    long length = std::ftell(file.get());
    if (length < 0) return fail("cannot read '" + fullPath + "'");
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (std::size_t(length) > kMaxFileBytes)
        return fail("picture '" + fullPath + "' is larger than 32 MiB, refused");
    std::rewind(file.get());
    PixelBuffer bytes(static_cast<std::size_t>(length));
    // An empty file skips the read and is turned down by the header check, which needs 29 bytes.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return fail("cannot read '" + fullPath + "'");
    if (!initWithPngData(bytes.data(), bytes.size())) {
        // The decoder knows only bytes, so the path is put in front of its reason here.
        _error = "picture '" + fullPath + "': " + _error;
        return false;
    }
    return true;
}

bool Image::readPngFileHeader(const std::string& fullPath, int& w, int& h, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fullPath.c_str(), "rb"));
    if (!file) {
        error = "cannot open picture '" + fullPath + "'";
        return false;
    }
    uint8_t head[8 + 8 + 13];
    // A short read is no error yet: the count goes to readPngHeader, which rejects fewer than 29
    // bytes.
    const std::size_t got = std::fread(head, 1, sizeof head, file.get());
    // Stays -1 when the seek fails, so a failed seek and a failed tell share the check below.
    long length = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) length = std::ftell(file.get());
    if (length < 0) {
        error = "cannot read '" + fullPath + "'";
        return false;
    }
    if (std::size_t(length) > kMaxFileBytes) {
        error = "picture '" + fullPath + "' is larger than 32 MiB, refused";
        return false;
    }
    if (!readPngHeader(head, got, w, h)) {
        error = "picture '" + fullPath + "': not a PNG file or damaged header";
        return false;
    }
    // By now w and h are already set, so callers must go by the return value, not by the outputs.
    if (w > kMaxDimension || h > kMaxDimension) {
        error = "picture '" + fullPath + "': " + std::to_string(w) + "x" + std::to_string(h) +
                " is larger than 4096x4096, refused";
        return false;
    }
    return true;
}

bool Image::initWithPngData(const uint8_t* data, std::size_t size) {
    _error.clear();
    if (size > kMaxFileBytes) return fail("larger than 32 MiB, refused");
    int w = 0, h = 0;
    if (!readPngHeader(data, size, w, h)) return fail("not a PNG file or damaged header");
    if (w > kMaxDimension || h > kMaxDimension)
        return fail(std::to_string(w) + "x" + std::to_string(h) +
                    " is larger than 4096x4096, refused");

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This step parses the header and fills in width and height; pixels are decoded only by the
    // finish call.
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        std::string why = image.message;
        png_image_free(&image);
        return fail("cannot decode: " + why);
    }
    // libpng read the same header; trust only what we checked.
    if (int(image.width) != w || int(image.height) != h) {
        png_image_free(&image);
        return fail("inconsistent header");
    }
    // Asks libpng to convert whatever colour type the file has to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    // With both sides capped at 4096 this is at most 64 MiB.
    _data.resize(std::size_t(w) * std::size_t(h) * 4);
    if (!png_image_finish_read(&image, nullptr, _data.data(), w * 4, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return fail("cannot decode: " + why);
    }
    png_image_free(&image);
    // Set only after a full decode, so a failure cannot leave a size without its pixels.
    _width = w;
    _height = h;
    premultiply(_data.data(), std::size_t(w) * std::size_t(h));
    return true;
}

}  // namespace eng
