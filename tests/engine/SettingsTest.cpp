// The settings file: `key = value` lines, sections, comments, and malformed
// lines reported one by one while the rest still applies.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Settings.h"

using namespace engine;

namespace {

using Values = std::map<std::string, std::string>;

// One input text with what must follow from it. The value-parameterised test below runs once for
// each such case.
struct SettingsCase {
    const char* name;
    std::string text;
    Values expected;                  // every key the text must set, with its value
    std::vector<std::string> notSet;  // keys that must stay unset
    // Lines count from 1, and blank and comment lines count too.
    std::vector<int> badLines;        // the line numbers reported as malformed, in order
};

class SettingsFile : public testsupport::EngineFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsFile, ReadsEveryGoodLineAndReportsEachBadOne) {
    const SettingsCase& c = GetParam();
    Settings& s = Settings::getInstance();
    // The second argument is just a label for messages; no file of that name is opened.
    s.loadText(c.text, "conf/quillimar.conf");
    for (const auto& [key, value] : c.expected) {
        EXPECT_TRUE(s.has(key)) << key;
        // The fallback text separates a key that is missing from one set to an empty value, which
        // `app.package =` produces.
        EXPECT_EQ(s.get(key, "<unset>"), value) << key;
    }
    for (const auto& key : c.notSet) EXPECT_FALSE(s.has(key)) << key;
    std::vector<std::string> wanted;
    for (int line : c.badLines)
        wanted.push_back("conf/quillimar.conf:" + std::to_string(line) +
                         ": not a `key = value` line; ignored");
    // Compares the whole log, so a message about a good line, a missing report or a wrong order
    // fails as well.
    EXPECT_EQ(logLines(), wanted);
}

// Makes a line too long to be accepted, though its form is otherwise correct.
const std::string kLongValue(200, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsFile,
    ::testing::Values(
        SettingsCase{
            "plainPairsWithSpaces",
            "ads.server = https://ads.example.org\n  app.package=org.example.game  \r\nads.admob =ready\n",
            {{"ads.server", "https://ads.example.org"},
             {"app.package", "org.example.game"},
             {"ads.admob", "ready"}},
            {},
            {}},
        SettingsCase{"commentsAndBlankLinesAreSkipped",
                     "# a comment\n\n; another\n   \nads.unity = ready ; inline comment\n",
                     {{"ads.unity", "ready"}},
                     {},
                     {}},
        SettingsCase{"sectionsPrefixTheirKeys",
                     "top = 1\n[ads]\nadmob = unavailable\n[ applovin ]\nsdk_key = k\n",
                     {{"top", "1"}, {"ads.admob", "unavailable"}, {"applovin.sdk_key", "k"}},
                     {"admob"},
                     {}},
        SettingsCase{"laterLineWinsAndEmptyValueCountsAsSet",
                     "ads.server = https://a\nads.server = https://b\napp.package =\n",
                     {{"ads.server", "https://b"}, {"app.package", ""}},
                     {},
                     {}},
        SettingsCase{"valuesKeepEqualSignsAndUrlParts",
                     "ads.server = https://h:8443/base?x=1&y=2\n",
                     {{"ads.server", "https://h:8443/base?x=1&y=2"}},
                     {},
                     {}},
        SettingsCase{"eachMalformedLineIsReportedAndTheRestApplies",
                     "a = 1\njust some words\nb = 2\n= no key\n[unclosed\nc = 3\n" + std::string("long = ") +
                         kLongValue + "\nd = 4",
                     {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
                     {"long", "just some words"},
                     {2, 4, 5, 7}},
        SettingsCase{"emptyText", "", {}, {"ads.server"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class SettingsLoading : public testsupport::EngineFixture {};

TEST_F(SettingsLoading, AMissingFileIsNoSettingsAndNoMessage) {
    Settings& s = Settings::getInstance();
    // A value from before the load. Even a load that finds no file clears it, so old settings
    // cannot leak into the new state.
    s.set("left.over", "1");
    EXPECT_FALSE(s.loadFile(writableDir() + "absent.conf"));
    EXPECT_FALSE(s.has("left.over"));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SettingsLoading, AFileIsReadAndNamedByItsPathInMessages) {
    const std::string path = writableDir() + Settings::kFileName;
    std::ofstream(path) << "ads.admob = ready\noops\n";
    Settings& s = Settings::getInstance();
    EXPECT_TRUE(s.loadFile(path));
    EXPECT_EQ(s.get("ads.admob"), "ready");
    EXPECT_EQ(logLines(), std::vector<std::string>{path + ":2: not a `key = value` line; ignored"});
}

TEST_F(SettingsLoading, NoMessageEverCarriesASecretValue) {
    const std::string key = "FAKE-SDK-KEY-0123456789-do-not-log";
    // The secret on a good line, on a malformed line, and on a too-long line.
    Settings::getInstance().loadText("applovin.sdk_key = " + key + "\nstartapp.id " + key + "\n" +
                                         "applovin.sdk_key = " + key + kLongValue + "\n",
                                     "quillimar.conf");
    // Later lines normally win, but the third line is rejected for its length, so the value of the
    // first one stays.
    EXPECT_EQ(Settings::getInstance().get("applovin.sdk_key"), key);
    EXPECT_EQ(logLines().size(), 2u);
    // Searches for the beginning of the value, so a message that quoted a shortened piece of it
    // would be caught too.
    for (const auto& line : logLines()) EXPECT_EQ(line.find("FAKE-SDK-KEY"), std::string::npos) << line;
    // The answer depends on the name of the key, so it holds whether or not the key has been set.
    EXPECT_TRUE(Settings::isSecret("applovin.sdk_key"));
    EXPECT_TRUE(Settings::isSecret("startapp.id"));
    EXPECT_FALSE(Settings::isSecret("ads.server"));
}

}  // namespace
