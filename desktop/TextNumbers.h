#pragma once
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <cstdint>
#include <string_view>

// Strict number parsing for flags and script lines: the whole text must be the
// number (no sign-less junk, no trailing characters), floats must be finite.
namespace TextNumbers {

inline bool toInt64(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

inline bool toUInt64(std::string_view text, uint64_t& out) {
    if (text.empty() || text.front() == '-') return false;
    if (text.front() == '+') text.remove_prefix(1);
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// strtof in the "C" locale the game runs in (the browser build's libc++ has
// no floating-point from_chars), held to from_chars' decimal syntax.
inline bool toFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' ||
                          text.front() == '.'))
        return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace TextNumbers
