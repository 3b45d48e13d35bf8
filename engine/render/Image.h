#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DefaultInitAllocator.h"

namespace eng {

// RGBA8 bytes that a decoder fills; not zeroed when sized.
using PixelBuffer = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

// A decoded PNG as RGBA8 with premultiplied alpha, rows top-down. Pictures
// come from files a player can replace, so the loader caps the file size and
// checks the header's dimensions before it lets the decoder run.
class Image {
public:
    static constexpr int kMaxDimension = 4096;                 // pixels, each side
    static constexpr std::size_t kMaxFileBytes = 32u << 20;    // 32 MiB

    // Reads and decodes a PNG; false on any failure, with the reason in
    // getError() (callers decide whether and how often to log it).
    bool initWithPngFile(const std::string& fullPath);
    bool initWithPngData(const uint8_t* data, std::size_t size);
    const std::string& getError() const { return _error; }

    // Width and height from the signature and IHDR chunk, without decoding.
    // False when the data is not a PNG or the header is damaged.
    static bool readPngHeader(const uint8_t* data, std::size_t size, int& w, int& h);
    // The same from a file, reading only its first bytes, with the size and
    // dimension limits of initWithPngFile. False with the reason in `error`.
    static bool readPngFileHeader(const std::string& fullPath, int& w, int& h,
                                  std::string& error);
    // In place: colour channels times alpha, rounded.
    static void premultiply(uint8_t* rgba, std::size_t pixelCount);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const PixelBuffer& getData() const { return _data; }
    PixelBuffer& getData() { return _data; }

private:
    bool fail(const std::string& why);

    int _width = 0;
    int _height = 0;
    PixelBuffer _data;
    std::string _error;
};

}  // namespace eng
