/*
 * Gives each object its own folder, named by the prefix and two random numbers, and deletes it
 * with its contents at the end.
 */
#include "tests/support/TempDir.h"

#include <fstream>
#include <random>

namespace testsupport {

TempDir::TempDir(const std::string& prefix) {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw for a file system error, so a failed removal leaves the
    // folder behind quietly.
    std::filesystem::remove_all(_path, ec);
}

void TempDir::writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace testsupport
