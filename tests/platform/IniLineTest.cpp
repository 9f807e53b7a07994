// The browser build's INI line reader gives libinih's answer for every kind
// of settings line: the pair (or none) and the result.

#include <gtest/gtest.h>
#include <ini.h>

#include <string>
#include <vector>

#include "platform/web/IniLine.h"

namespace {

// Runs each settings line through both libinih and parseIniLine and compares what they report.
// Both sides record into the same Answer, the result code and every pair passed to the handler, so
// a missing, extra or differently trimmed pair shows up as a difference.
struct Answer {
    int result = 0;
    std::vector<std::string> pairs;  // "name|value" for each call
    bool operator==(const Answer&) const = default;
};

// The lambda captures nothing, so it can serve as libinih's plain function pointer; the Answer
// travels through the user pointer instead. Returning 1 tells libinih that the pair was accepted.
Answer library(const std::string& line) {
    Answer a;
    a.result = ini_parse_string(
        line.c_str(),
        [](void* user, const char*, const char* name, const char* value) {
            static_cast<Answer*>(user)->pairs.push_back(std::string(name) + "|" + value);
            return 1;
        },
        &a);
    return a;
}

Answer ours(const std::string& line) {
    Answer a;
    a.result = platform::web::parseIniLine(line, [&a](const char* name, const char* value) {
        a.pairs.push_back(std::string(name) + "|" + value);
        return true;
    });
    return a;
}

TEST(IniLineTest, ReadsEveryKindOfLineAsLibinihDoes) {
    // No expected answers are written out: the linked library supplies them, so a new line needs
    // only its text.
    const std::vector<std::string> lines = {
        "ads.server = https://example.test/list",
        "key=value",
        "  key   =   spaced value  ",
        "key: colon",
        "key = a=b:c",
        "key := both",
        "key =",
        "= value",
        "key",
        "key value",
        "key = value ; comment",
        "key = value;not a comment",
        "key = ;all comment",
        "key ; = value",
        "key=\tvalue\t",
        "; a comment",
        "# a comment",
        "",
        "   ",
        "\xEF\xBB\xBFkey = after a byte order mark",
        "k\xC3\xA9y = caf\xC3\xA9",
    };
    for (const std::string& line : lines) {
        const Answer expected = library(line);
        const Answer got = ours(line);
        EXPECT_EQ(got.result, expected.result) << "line: '" << line << "'";
        EXPECT_EQ(got.pairs, expected.pairs) << "line: '" << line << "'";
    }
}

TEST(IniLineTest, AHandlerThatRefusesThePairMakesTheLineAnError) {
    // The line itself is well formed, so the 1 comes from the refusal alone.
    EXPECT_EQ(platform::web::parseIniLine("key = value", [](const char*, const char*) { return false; }), 1);
}

}  // namespace
