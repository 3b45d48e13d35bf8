#pragma once
#include <charconv>
#include <cmath>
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

inline bool toFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace TextNumbers
