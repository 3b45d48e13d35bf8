/*
 * Turns JSON text into values that can be read without type errors. Text from a file goes through
 * parseFile to parseText, and a failure at either stage leaves the caller with a null tree. The
 * named getters look a value up with member, which answers a shared null for whatever is absent,
 * then pass it to a conversion that swaps an unsuitable value for the caller's default. Since null
 * passes through every step, reads can be chained without checks in between.
 */
#include "game/data/SafeJson.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

// One null that lives as long as the program, so functions answering by reference have something
// valid to refer to.
const Json::Value& SafeJson::nullValue() {
    static const Json::Value kNull;
    return kNull;
}

bool SafeJson::parseFile(const std::string& filename, Json::Value& out) {
    out = Json::Value();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(filename)) {
        eng::log("%s: file missing, using no data from it", filename.c_str());
        return false;
    }
    const std::string text = files->getStringFromFile(filename);
    // Checked before parsing, so an oversized file never becomes a tree; exactly 8388608 bytes
    // still passes.
    if (text.size() > kMaxFileBytes) {
        eng::log("%s: %zu bytes is too large for a data file, ignored", filename.c_str(),
                 text.size());
        return false;
    }
    return parseText(text, filename, out);
}

bool SafeJson::parseText(const std::string& text, const std::string& source, Json::Value& out) {
    out = Json::Value();
    // Built once (its defaults are a tree of their own); only read after that.
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder b;
        b["allowComments"] = true;
        b["collectComments"] = false;
        // jsoncpp throws when nesting goes past this limit, one reason the parse below sits in a
        // try block.
        b["stackLimit"] = kStackLimit;
        return b;
    }();
    std::string errors;
    bool ok = false;
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        ok = reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
        ok = false;
    } catch (...) {
        errors = "unknown parser failure";
        ok = false;
    }
    if (!ok) {
        // A failed parse can leave half a tree behind; use none of it.
        out = Json::Value();
        // jsoncpp's message spans lines; keep the log to one.
        std::string message;
        for (char c : errors) {
            // Newlines become spaces, and a space at the start or after another space is dropped.
            if (c == '\n') c = ' ';
            if (c == ' ' && (message.empty() || message.back() == ' ')) continue;
            message += c;
        }
        while (!message.empty() && message.back() == ' ') message.pop_back();
        errors = message;
        eng::log("%s: not valid JSON, using no data from it: %s", source.c_str(), errors.c_str());
    }
    return ok;
}

const Json::Value& SafeJson::member(const Json::Value& obj, const char* name) {
    if (!obj.isObject() || !name) return nullValue();
    // find inserts nothing when the name is absent. The reference answered points into obj, so it
    // is good only while obj lives unchanged.
    const Json::Value* v = obj.find(name, name + std::strlen(name));
    return v ? *v : nullValue();
}

const Json::Value& SafeJson::at(const Json::Value& list, unsigned index) {
    if (!list.isArray() || index >= list.size()) return nullValue();
    return list[index];
}

unsigned SafeJson::listSize(const Json::Value& list) {
    if (!list.isArray()) return 0;
    const unsigned n = list.size();
    return n > kMaxListSize ? kMaxListSize : n;
}

// Answers a copy, so the result outlives obj. An absent member and an explicit null both come back
// as null without a log line.
Json::Value SafeJson::list(const Json::Value& obj, const char* name, const std::string& source) {
    const Json::Value& v = member(obj, name);
    if (v.isNull()) return Json::Value();
    if (!v.isArray()) {
        eng::log("%s: \"%s\" should be a list, ignored", source.c_str(), name);
        return Json::Value();
    }
    if (v.size() <= kMaxListSize) return v;
    eng::log("%s: \"%s\" has %u entries, only the first %u are used", source.c_str(), name,
             v.size(), kMaxListSize);
    Json::Value cut(Json::arrayValue);
    cut.resize(kMaxListSize);
    for (unsigned i = 0; i < kMaxListSize; ++i) cut[i] = v[i];
    return cut;
}

const Json::Value& SafeJson::object(const Json::Value& obj, const char* name,
                                    const std::string& source) {
    const Json::Value& v = member(obj, name);
    if (v.isNull() || v.isObject()) return v;
    eng::log("%s: \"%s\" should be an object, ignored", source.c_str(), name);
    return nullValue();
}

// Nothing is converted: jsoncpp would turn the number 5 into "5", but here it gives the default.
std::string SafeJson::asString(const Json::Value& v, const std::string& def) {
    return v.isString() ? v.asString() : def;
}

bool SafeJson::asBool(const Json::Value& v, bool def) { return v.isBool() ? v.asBool() : def; }

int SafeJson::asInt(const Json::Value& v, int def) {
    // isInt() is true only for integral values (also 3.0) inside int's range.
    return v.isInt() ? v.asInt() : def;
}

float SafeJson::asFloat(const Json::Value& v, float def) {
    if (!v.isNumeric()) return def;
    const double d = v.asDouble();
    // 1e39 is a valid double but lies above FLT_MAX, about 3.4e38, so it yields the default. The
    // test must come before the cast, which is undefined for values outside float's range.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return def;
    return static_cast<float>(d);
}

void SafeJson::expect(const Json::Value& obj, const char* name, Kind kind, const std::string& source) {
    const Json::Value& v = member(obj, name);
    if (v.isNull()) return;
    // A readable value reads the same whatever the default.
    bool readable = false;
    const char* wanted = "";
    // An unsuitable value falls back to whichever default it is given, so its two reads differ:
    // 2.5 as Int gives 0 and then 1, and readable stays false.
    switch (kind) {
        case Kind::Bool: readable = asBool(v, false) == asBool(v, true); wanted = "true or false"; break;
        case Kind::Int: readable = asInt(v, 0) == asInt(v, 1); wanted = "a whole number"; break;
        case Kind::Float: readable = asFloat(v, 0.f) == asFloat(v, 1.f); wanted = "a finite number"; break;
        case Kind::String: readable = v.isString(); wanted = "a text"; break;
    }
    if (readable) return;
    const char* found = v.isBool() ? "true or false" : v.isString() ? "a text" : v.isNumeric() ? "a number"
                        : v.isArray() ? "a list" : "an object";
    if (v.isNumeric() && (kind == Kind::Int || kind == Kind::Float)) found = "a number out of range";
    // Overrides the line before: a double under 2e9 in size fits an int, so only its fraction can
    // have failed it. Thus 2.5 is reported as a fraction and 3e9 as out of range.
    if (v.isNumeric() && kind == Kind::Int && v.isDouble() && std::fabs(v.asDouble()) < 2e9) found = "a fraction";
    eng::log("%s: \"%s\" is %s, not %s; its default is used", source.c_str(), name, found, wanted);
}

std::string SafeJson::getString(const Json::Value& obj, const char* name, const std::string& def) {
    return asString(member(obj, name), def);
}

bool SafeJson::getBool(const Json::Value& obj, const char* name, bool def) {
    return asBool(member(obj, name), def);
}

int SafeJson::getInt(const Json::Value& obj, const char* name, int def) {
    return asInt(member(obj, name), def);
}

float SafeJson::getFloat(const Json::Value& obj, const char* name, float def) {
    return asFloat(member(obj, name), def);
}
