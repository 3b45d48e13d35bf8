#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace rendertest {

using TempDir = testsupport::TempDir;

// Collects eng::log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return _lines; }
    int count(const std::string& needle) const;

private:
    std::vector<std::string> _lines;
};

// w x h straight-alpha RGBA filled with one colour.
std::vector<uint8_t> solidPixels(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace rendertest
