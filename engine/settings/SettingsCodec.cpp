/*
 * Turns the settings map into checked JSON text and back. Each value carries a type tag, and the
 * checksum is taken over a compact rendering of the values, not over the file's own text. encode
 * and decode must therefore go through the same compact and checksum helpers, or files written
 * earlier would be refused. decode checks syntax, shape, format, checksum and then each entry, and
 * a failure leaves the output empty.
 */
#include "engine/settings/SettingsCodec.h"

#include <json/json.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

namespace eng {

namespace {

// Built once: a builder's defaults are a JSON tree of their own, dearer to
// make than a settings file is to write. Only read after that, so shared.
const Json::StreamWriterBuilder& writerBuilder(const char* indentation) {
    static const auto make = [](const char* indent) {
        Json::StreamWriterBuilder b;
        b["indentation"] = indent;
        return b;
    };
    static const Json::StreamWriterBuilder compactBuilder = make("");
    static const Json::StreamWriterBuilder fileBuilder = make(" ");
    // Only whether the indentation is empty matters; any other string selects the one-space
    // builder.
    return indentation[0] ? fileBuilder : compactBuilder;
}

const Json::CharReaderBuilder& readerBuilder() {
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder b;
        // Strict mode also refuses comments, duplicate keys and text after the root value. It sets
        // the limits too, so the stack limit has to be assigned after it.
        Json::CharReaderBuilder::strictMode(&b.settings_);
        // Our file nests three levels; a low limit stops hostile nesting long
        // before it can exhaust the stack.
        b["stackLimit"] = 64;
        return b;
    }();
    return builder;
}

// Our own files only ever hold UTF-8 keys; the writer would turn other bytes
// into a different key, so such a key could not be read back as it was.
bool isUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow: 0xC3 gives 1, 0xE2 gives 2, and
        // a stray continuation byte such as 0x80 gives -1.
        int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Refuses bad lead bytes, the overlong 0xC0 and 0xC1, leads above 0xF4, and sequences cut
        // off by the end: a lone 0xC3 has i + more = 1, which is not below the size of 1.
        if (more < 0 || (more == 1 && c < 0xC2) || (more == 3 && c > 0xF4) || i + more >= s.size() + (more ? 0 : 1))
            return false;
        const unsigned char c1 = more ? static_cast<unsigned char>(s[i + 1]) : 0;
        // After 0xE0 a second byte below 0xA0 is an overlong form; after 0xED one above 0x9F is a
        // surrogate.
        if (more == 2 && ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F))) return false;
        // After 0xF0 a second byte below 0x90 is overlong; after 0xF4 one above 0x8F lies past
        // U+10FFFF.
        if (more == 3 && ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

// JsonCpp keeps object members sorted by key, so equal values give equal text whatever the member
// order or spacing in the file.
std::string compact(const Json::Value& v) { return Json::writeString(writerBuilder(""), v); }

std::string checksum(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        // Unsigned overflow wraps modulo 2^64, which the hash relies on.
        h *= 0x100000001b3ULL;
    }
    // Sixteen digits and the terminator; zero padding keeps the length fixed, so checksums can be
    // compared as strings.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, h);
    return hex;
}

Json::Value toJson(const SettingsValues& values) {
    Json::Value out(Json::objectValue);
    // The tag is needed because a JSON number alone does not tell an int 1 from a float 1.0.
    for (const auto& [key, value] : values) {
        Json::Value entry(Json::objectValue);
        if (const bool* b = std::get_if<bool>(&value)) {
            entry["t"] = "b";
            entry["v"] = *b;
        } else if (const int* i = std::get_if<int>(&value)) {
            entry["t"] = "i";
            entry["v"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry["t"] = "f";
            // Widening to double is exact, so the cast back in readEntry can recover the same
            // float.
            entry["v"] = static_cast<double>(*f);
        } else {
            entry["t"] = "s";
            entry["v"] = std::get<std::string>(value);
        }
        out[key] = entry;
    }
    return out;
}

bool readEntry(const Json::Value& entry, SettingsValue& out) {
    // Exactly these two members: an entry with an extra one is refused as well.
    if (!entry.isObject() || entry.size() != 2 || !entry.isMember("t") || !entry.isMember("v")) return false;
    const Json::Value& t = entry["t"];
    const Json::Value& v = entry["v"];
    if (!t.isString()) return false;
    const std::string type = t.asString();
    if (type == "b" && v.isBool()) {
        out = v.asBool();
    } else if (type == "i" && v.isInt()) {
        // isInt also checks the range, so a number too big for an int is refused here rather than
        // throwing in asInt.
        out = v.asInt();
    } else if (type == "f" && v.isDouble()) {
        double d = v.asDouble();
        float f = static_cast<float>(d);
        // A value such as 1e300 is finite as a double but not as a float, so both are tested.
        if (!std::isfinite(d) || !std::isfinite(f)) return false;
        out = f;
    } else if (type == "s" && v.isString()) {
        out = v.asString();
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string SettingsCodec::encode(const SettingsValues& values) {
    Json::Value v = toJson(values);
    Json::Value root(Json::objectValue);
    root["format"] = kFormat;
    // Has to be computed before v is moved into root below.
    root["check"] = checksum(compact(v));
    root["values"] = std::move(v);
    return Json::writeString(writerBuilder(" "), root) + "\n";
}

bool SettingsCodec::decode(const std::string& text, SettingsValues& out, std::string& reason) {
    // Old contents never survive a call, even one that fails at the first check.
    out.clear();
    try {
        std::unique_ptr<Json::CharReader> reader(readerBuilder().newCharReader());
        Json::Value root;
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            reason = "does not parse";
            return false;
        }
        if (!root.isObject() || !root.isMember("format") || !root.isMember("values") ||
            !root.isMember("check")) {
            reason = "wrong shape";
            return false;
        }
        // The type is tested first because asInt throws on a string. Checking the format before
        // the checksum lets another format be reported as such.
        if (!root["format"].isInt() || root["format"].asInt() != kFormat) {
            reason = "unknown format";
            return false;
        }
        const Json::Value& values = root["values"];
        if (!values.isObject() || !root["check"].isString()) {
            reason = "wrong shape";
            return false;
        }
        if (root["check"].asString() != checksum(compact(values))) {
            reason = "checksum mismatch";
            return false;
        }
        for (const std::string& key : values.getMemberNames()) {
            if (!isUtf8(key)) continue;  // never ours; the rest is kept
            SettingsValue value;
            // One bad entry rejects the whole store, including entries already read.
            if (!readEntry(values[key], value)) {
                reason = "bad value for key '" + key + "'";
                out.clear();
                return false;
            }
            out.emplace(key, std::move(value));
        }
        return true;
    } catch (const std::exception& e) {
        // JsonCpp throws, rather than returning false, when nesting passes the stack limit, so
        // such input ends here.
        reason = std::string("reader error: ") + e.what();
    } catch (...) {
        reason = "reader error";
    }
    out.clear();
    return false;
}

}  // namespace eng
