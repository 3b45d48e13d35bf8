#pragma once
#include <json/json.h>

#include <string>

// Reading the game's JSON data without trusting it. Parsing goes through a
// reader with a low nesting limit and never lets jsoncpp's exceptions out;
// every typed read checks the type (and range, and finiteness) first and
// falls back to the caller's default, so a hostile file yields defaults and
// empty lists, never a crash.
class SafeJson {
public:
    // Deep enough for our files (a few levels), shallow enough for the stack.
    static constexpr int kStackLimit = 64;
    // Longest list any reader walks; longer ones are cut there and logged.
    static constexpr unsigned kMaxListSize = 10000;
    // Data files are a few kilobytes; anything this large is not ours.
    static constexpr size_t kMaxFileBytes = 8u * 1024u * 1024u;

    // Reads `filename` through FileUtils and parses it (comments allowed).
    // On any failure `out` is null, a line naming the file is logged and the
    // answer is false.
    static bool parseFile(const std::string& filename, Json::Value& out);
    // The same for text already in memory; `source` names it in log lines.
    static bool parseText(const std::string& text, const std::string& source, Json::Value& out);

    // obj[name] when obj is an object holding it, else a null value.
    static const Json::Value& member(const Json::Value& obj, const char* name);
    // list[index] when list is an array long enough, else a null value.
    static const Json::Value& at(const Json::Value& list, unsigned index);

    // obj[name] when it is an array, else null. A present member of another
    // type is logged as `source`'s problem. An array longer than
    // kMaxListSize is handed back cut to that length (and logged).
    static Json::Value list(const Json::Value& obj, const char* name, const std::string& source);
    // obj[name] when it is an object, else null; a present non-object is logged.
    static const Json::Value& object(const Json::Value& obj, const char* name,
                                     const std::string& source);
    // Entries a walk may visit: size of an array, capped; 0 for anything else.
    static unsigned listSize(const Json::Value& list);

    static std::string getString(const Json::Value& obj, const char* name,
                                 const std::string& def = std::string());
    static bool getBool(const Json::Value& obj, const char* name, bool def);
    // Integral and inside int's range, else def.
    static int getInt(const Json::Value& obj, const char* name, int def);
    // A number that stays finite as a float, else def.
    static float getFloat(const Json::Value& obj, const char* name, float def);

    // Logs (naming `source`) when obj holds `name` as something that does not
    // read as the kind wanted, e.g. "tileable": 0 for a bool: the reader then
    // takes its default, and the author should know why.
    enum class Kind { Bool, Int, Float, String };
    static void expect(const Json::Value& obj, const char* name, Kind kind, const std::string& source);

    static std::string asString(const Json::Value& v, const std::string& def = std::string());
    static bool asBool(const Json::Value& v, bool def);
    static int asInt(const Json::Value& v, int def);
    static float asFloat(const Json::Value& v, float def);

private:
    static const Json::Value& nullValue();
};
