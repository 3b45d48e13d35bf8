#pragma once
// Shared by the particle tests: plist text builders and a temporary assets root.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

namespace particletest {

// <plist><dict> with the given key / raw value element pairs.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries);
std::string real(double v);
std::string integer(long v);
std::string str(const std::string& s);

// A fresh folder made the only FileUtils root while the object lives.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    void write(const std::string& name, const std::string& bytes) const;
    // A w x h opaque PNG.
    void writePng(const std::string& name, int w, int h) const;
    const std::filesystem::path& path() const { return _path; }

private:
    testsupport::TempDir _tmp{"particle-test"};
    std::filesystem::path _path;
    std::vector<std::string> _savedPaths;
};

}  // namespace particletest
