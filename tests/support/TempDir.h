#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system temp dir, removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tavrox-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& name) const { return (_path / name).string(); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path _path;
};

}  // namespace testsupport
