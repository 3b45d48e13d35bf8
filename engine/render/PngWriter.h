#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Writes RGBA8 pixels (rows top-down) as a PNG file with libpng (screenshots,
// test fixtures). False, with a log line, on failure.
class PngWriter {
public:
    static bool write(const std::string& path, const uint8_t* rgba, int w, int h);
    static bool write(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h);
};

}  // namespace eng
