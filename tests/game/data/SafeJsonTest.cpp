/*
 * Pins down how JSON is read without trusting its types: a value of the wrong type, range or
 * position yields the caller's fallback or a null value instead of an exception. Text goes through
 * parseText first, then the getters, member and at pick values from the tree, while list and
 * object also check the shape and log a problem under the given file name. The last two tests
 * capture those log lines to check their number and form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/data/SafeJson.h"

namespace {

// A failed parse is reported but does not stop the test, which then goes on with whatever
// parseText left in v.
Json::Value parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(SafeJson::parseText(text, "test", v)) << text;
    return v;
}

}  // namespace

// jsoncpp's own as*() would throw or overflow on most of these.
TEST(SafeJson, TypedReadsFallBackInsteadOfThrowing) {
    const Json::Value v = parse(R"({
        "int": 3, "intReal": 3.0, "fraction": 3.5, "text": "3", "flag": true,
        "big": 1e10, "minInt": -2147483648, "pastMax": 2147483648,
        "hugeReal": 1e300, "pastFloat": 1e39, "tiny": -2.5, "nested": {"a": 1}, "list": [1]
    })");
    struct IntCase {
        const char* name;
        int expected;
    };
    // The fallback -1 is not among the document's values, so it marks a refused read. 3.0 is
    // accepted because it is whole, while 3.5 is not truncated. 2147483648 is one more than the
    // largest 32-bit int, and -2147483648 is the smallest, still accepted.
    const IntCase ints[] = {{"int", 3},         {"intReal", 3},   {"fraction", -1},
                            {"text", -1},       {"flag", -1},     {"big", -1},
                            {"minInt", INT32_MIN}, {"pastMax", -1}, {"nested", -1},
                            {"list", -1},       {"absent", -1}};
    for (const IntCase& c : ints) EXPECT_EQ(SafeJson::getInt(v, c.name, -1), c.expected) << c.name;

    struct FloatCase {
        const char* name;
        float expected;
    };
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it falls back
    // just like 1e300.
    const FloatCase floats[] = {{"int", 3.f},        {"fraction", 3.5f}, {"tiny", -2.5f},
                                {"hugeReal", -1.f},  {"pastFloat", -1.f}, {"text", -1.f},
                                {"flag", -1.f},      {"absent", -1.f}};
    for (const FloatCase& c : floats) {
        EXPECT_FLOAT_EQ(SafeJson::getFloat(v, c.name, -1.f), c.expected) << c.name;
    }

    EXPECT_EQ(SafeJson::getString(v, "text", "d"), "3");
    EXPECT_EQ(SafeJson::getString(v, "int", "d"), "d");
    EXPECT_EQ(SafeJson::getString(v, "nested", "d"), "d");
    EXPECT_TRUE(SafeJson::getBool(v, "flag", false));
    // The number 3 and the text "3" are not converted to a truth value; both calls return the
    // fallback they were given.
    EXPECT_TRUE(SafeJson::getBool(v, "int", true));
    EXPECT_FALSE(SafeJson::getBool(v, "text", false));
}

TEST(SafeJson, MemberAndIndexToleratePlainValues) {
    const Json::Value v = parse(R"({"list": [10, null], "text": "x", "num": 1, "obj": {"k": 2}})");
    const Json::Value& list = SafeJson::member(v, "list");
    EXPECT_EQ(SafeJson::asInt(SafeJson::at(list, 0), -1), 10);
    // A null element and an index past the end look the same to the caller.
    EXPECT_TRUE(SafeJson::at(list, 1).isNull());
    EXPECT_TRUE(SafeJson::at(list, 2).isNull());
    EXPECT_TRUE(SafeJson::at(list, 0xFFFFFFFFu).isNull());
    // Indexing an object, a text or a number; member of a list or a number.
    EXPECT_TRUE(SafeJson::at(SafeJson::member(v, "obj"), 0).isNull());
    EXPECT_TRUE(SafeJson::at(SafeJson::member(v, "text"), 0).isNull());
    EXPECT_TRUE(SafeJson::member(list, "k").isNull());
    EXPECT_TRUE(SafeJson::member(SafeJson::member(v, "num"), "k").isNull());
    EXPECT_TRUE(SafeJson::member(v, nullptr).isNull());
    EXPECT_EQ(SafeJson::getInt(SafeJson::member(v, "obj"), "k", 0), 2);
    EXPECT_EQ(SafeJson::listSize(SafeJson::member(v, "obj")), 0u);
    EXPECT_EQ(SafeJson::listSize(list), 2u);
}

TEST(SafeJson, ListsAreCheckedAndCapped) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    Json::Value v;
    std::string big = R"({"wrong": {"a": 1}, "big": [)";
    // Five entries more than the cap, so the list must be cut.
    for (unsigned i = 0; i < SafeJson::kMaxListSize + 5; ++i) big += i ? ",0" : "0";
    big += "]}";
    ASSERT_TRUE(SafeJson::parseText(big, "big.json", v));
    EXPECT_TRUE(SafeJson::list(v, "wrong", "big.json").isNull());
    EXPECT_TRUE(SafeJson::list(v, "absent", "big.json").isNull());
    const Json::Value cut = SafeJson::list(v, "big", "big.json");
    EXPECT_EQ(cut.size(), SafeJson::kMaxListSize);
    // listSize applies the same cap to the original, uncut list, so a loop bounded by it stays
    // within the limit.
    EXPECT_EQ(SafeJson::listSize(SafeJson::member(v, "big")), SafeJson::kMaxListSize);
    EXPECT_TRUE(SafeJson::object(v, "big", "big.json").isNull());
    EXPECT_TRUE(SafeJson::object(v, "wrong", "big.json").isObject());
    eng::setLogSink(nullptr);
    // One line each for the wrong type of "wrong", the cut of "big" and the list read as an
    // object. The absent member and the successful object() call log nothing.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("big.json: ", 0), 0u) << line;
}

TEST(SafeJson, ParseFailuresLeaveNothingBehind) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    // Starts with a value, so the null below shows that parseText cleared it.
    Json::Value v(5);
    // Half a valid object: the parser has already built part of the tree.
    EXPECT_FALSE(SafeJson::parseText(R"({"a": [1, 2], "b": )", "half.json", v));
    EXPECT_TRUE(v.isNull());
    // The sink refers to the local lines, so it is removed before the checks that may leave the
    // test early.
    eng::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("half.json: not valid JSON", 0), 0u) << lines[0];
    // jsoncpp formats its errors over several lines, but the log entry has to stay on one.
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
}
