#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class RenderBackend;
}

// --screenshot: keeps the last frame read back from the backend (just before
// it is presented) and writes it as a PNG at exit.
class Screenshot {
public:
    explicit Screenshot(std::string path) : _path(std::move(path)) {}

    // False when the backend has no pixels (null backend, no context).
    bool capture(eng::RenderBackend& backend);
    bool hasCapture() const { return _width > 0 && _height > 0; }
    // False (logged) when nothing was captured or the file cannot be written.
    bool write() const;
    const std::string& path() const { return _path; }
    int width() const { return _width; }
    int height() const { return _height; }

private:
    std::string _path;
    std::vector<uint8_t> _pixels;
    int _width = 0, _height = 0;
};
