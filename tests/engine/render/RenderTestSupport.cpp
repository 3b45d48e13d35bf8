/*
 * Helpers for the render tests: a log sink that stores lines for as long as its object lives, and
 * a maker of one-colour RGBA pixels.
 */
#include "RenderTestSupport.h"

#include "engine/base/Log.h"

namespace rendertest {

LogCapture::LogCapture() {
    eng::setLogSink([this](const std::string& line) { _lines.push_back(line); });
}
// The sink holds this object's address, so it is replaced before the lines it fills are destroyed.
LogCapture::~LogCapture() { eng::setLogSink(nullptr); }

int LogCapture::count(const std::string& needle) const {
    int n = 0;
    for (const auto& line : _lines) n += line.find(needle) != std::string::npos;
    return n;
}

std::vector<uint8_t> solidPixels(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return px;
}

}  // namespace rendertest
