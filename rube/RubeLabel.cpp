/*
 * Builds a short one-line label from a kind, an index and the item's own name.
 */
#include "rube/RubeLabel.h"

#include "rube/RubeNumbers.h"

std::string RubeLabel::item(const char* kind, int index, const Json::Value& obj) {
    std::string out = kind;
    if (index >= 0) out += " " + std::to_string(index);
    const Json::Value& name = RubeNumbers::member(obj, "name");
    if (name.isString() && !name.asString().empty()) {
        // One line per skipped item: no control characters, no essays.
        std::string shown = name.asString().substr(0, 64);
        // Without the cast, bytes from 0x80 up are negative where char is signed and would turn
        // into '?' too.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        out += " (" + shown + ")";
    }
    return out;
}
