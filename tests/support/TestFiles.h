#pragma once
// Small file and shell helpers for tests that run programs.
#include <filesystem>
#include <string>

namespace testsupport {

// The whole file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& p);

// `s` single-quoted for /bin/sh.
std::string shellQuote(const std::string& s);

}  // namespace testsupport
