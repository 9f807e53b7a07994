// The JSON reader: what parses, what does not, and member lookup that
// ignores letter case and takes the first occurrence.

#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"

using engine::JsonValue;

namespace {

// Feeds a table of texts to the parser, which must accept exactly one complete value and explain
// each refusal. The two depth cases sit on either side of kMaxDepth, and 200000 open brackets must
// come back as an ordinary error, not exhaust the stack.
TEST(Json, RejectsEverythingButOneWholeValue) {
    const struct {
        const char* name;
        // A std::string, not a char pointer: the "nulInside" text is built with its length, 9, so
        // that the bytes after the NUL reach the parser.
        std::string text;
        bool parses;
    } cases[] = {
        {"object", R"( {"a": [1, "x", true, null, {"b": -2.5e3}]} )", true},
        {"bareString", R"("just text")", true},
        {"empty", "", false},
        {"truncated", R"({"ads": {"adTimer": "4)", false},
        {"trailingData", R"({} {})", false},
        {"notJson", "<html>busy</html>", false},
        {"invalidUtf8", "{\"a\": \"\xff\xfe\"}", false},
        {"nulInside", std::string("{\"a\":\0 1}", 9), false},
        {"deepButAllowed", std::string(JsonValue::kMaxDepth, '[') + std::string(JsonValue::kMaxDepth, ']'),
         true},
        {"tooDeep", std::string(JsonValue::kMaxDepth + 1, '[') + std::string(JsonValue::kMaxDepth + 1, ']'),
         false},
        {"hostileDepth", std::string(200000, '['), false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(JsonValue::parse(c.text, &error).has_value(), c.parses) << c.name << ": " << error;
        if (!c.parses) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

// "adTimer" matches neither spelling exactly but both when case is ignored, so the earlier
// "AdTimer" answers with "40".
TEST(Json, MemberNamesIgnoreCaseAndTheFirstOccurrenceWins) {
    const auto v = JsonValue::parse(R"({"AdTimer": "40", "adtimer": "7", "ADS": {"x": 1}, "n": 3})");
    ASSERT_TRUE(v);
    ASSERT_NE(v->member("adTimer"), nullptr);
    EXPECT_EQ(v->member("adTimer")->asString(), "40");
    EXPECT_EQ(v->member("ADTIMER")->asString(), "40");
    EXPECT_TRUE(v->member("ads")->isObject());
    EXPECT_EQ(v->member("missing"), nullptr);
    EXPECT_EQ(v->members().size(), 4u);  // duplicates are kept, in order
    EXPECT_EQ(v->members()[1].second.asString(), "7");
    // Values of another type read as empty.
    EXPECT_EQ(v->member("n")->asString(), "");
    EXPECT_DOUBLE_EQ(v->member("n")->asNumber(), 3.0);
    EXPECT_TRUE(v->member("n")->items().empty());
    // Asking a number for a member gives null, as a missing name does, so check each step of a
    // chained lookup.
    EXPECT_EQ(v->member("n")->member("x"), nullptr);
}

}  // namespace
