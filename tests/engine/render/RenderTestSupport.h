#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rendertest {

// A fresh folder under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& name) const { return (_path / name).string(); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path _path;
};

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

// Counts global operator new calls in this test binary.
std::uint64_t allocationCount();

// w x h straight-alpha RGBA filled with one colour.
std::vector<uint8_t> solidPixels(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace rendertest
