#pragma once
#include <map>
#include <string>
#include <variant>

namespace eng {

using SettingsValue = std::variant<bool, int, float, std::string>;
using SettingsValues = std::map<std::string, SettingsValue>;

// The settings file format:
//   {"format":1, "values":{key:{"t":"b|i|f|s","v":...}}, "check":"<hex>"}
// "check" is a 64-bit FNV-1a of the compact text of "values", so a file that
// parses but was cut or edited is still caught.
class SettingsCodec {
public:
    static constexpr int kFormat = 1;

    static std::string encode(const SettingsValues& values);
    // False with a short reason when the text is not a whole, valid store.
    // Never throws.
    static bool decode(const std::string& text, SettingsValues& out, std::string& reason);
};

}  // namespace eng
