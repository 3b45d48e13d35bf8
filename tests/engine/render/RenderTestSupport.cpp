#include "RenderTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <new>
#include <random>

#include "engine/base/Log.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rendertest {

std::uint64_t allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

TempDir::TempDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() /
            ("render-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

void TempDir::writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

LogCapture::LogCapture() {
    eng::setLogSink([this](const std::string& line) { _lines.push_back(line); });
}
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
