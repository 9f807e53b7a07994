// The `quillimar` command line: every option's form, and a clear reason for
// each bad one.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "program/Options.h"

namespace {

// Hands argument lists to program::parseOptions and time strings to program::parseLocalTime, then
// compares the parsed fields or the reason for a refusal with what is expected. The parse helper
// holds the error text that parseOptions fills in and copies it out only for a caller that passes
// a pointer, so checks of good input can leave it out. Expected times come from localTime, which
// uses the machine's own time zone. The tests share no state.
std::optional<program::Options> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = program::parseOptions(args, e);
    if (error) *error = e;
    return o;
}

// Goes through mktime, whose fields count years from 1900 and months from 0: 2026-07-04 is stored
// as 126, 6, 4.
int64_t localTime(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // -1 makes mktime work out whether summer time applies on that date; a fixed 0 would put
    // summer dates an hour off in zones that have it.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

TEST(Options, EveryOptionTakesItsValue) {
    // Mixes both ways to give a value, as the next argument and after an equals sign, with
    // switches that must not take the argument behind them.
    const auto o = parse({"--headless",         "--script",     "a.txt",
                          "--data-dir=/tmp/d",  "--assets",     "/as",
                          "--level-file",       "L.plist",      "--screen",
                          "1080x1920",          "--now",        "2026-07-04T12:30:05",
                          "--seed=42",          "--dump-store", "--log-input",
                          "--first-frame-exit", "--ad-server",  "https://ads.example.org:8443",
                          "--frame-log",        "f.log",        "--draw-every-frame",
                          "--renderer",         "software"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->script, "a.txt");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->assetsDir, "/as");
    EXPECT_EQ(o->levelFile, "L.plist");
    EXPECT_EQ(o->screenWidth, 1080);
    EXPECT_EQ(o->screenHeight, 1920);
    EXPECT_EQ(o->now, localTime(2026, 7, 4, 12, 30, 5));
    EXPECT_EQ(o->seed, 42u);
    EXPECT_TRUE(o->dumpStore);
    EXPECT_TRUE(o->logInput);
    EXPECT_TRUE(o->firstFrameExit);
    EXPECT_EQ(o->adServer, "https://ads.example.org:8443");
    EXPECT_EQ(o->frameLog, "f.log");
    EXPECT_TRUE(o->drawEveryFrame);
    EXPECT_EQ(o->renderer, "software");

    const auto none = parse({});
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->headless);
    EXPECT_FALSE(none->screenWidth);
    EXPECT_FALSE(none->now);
    EXPECT_FALSE(none->seed);
    EXPECT_TRUE(parse({"--help"})->help);
    EXPECT_TRUE(parse({"--version"})->version);
    // 4294967295 is 2^32 - 1, the largest seed accepted; the table of bad values below refuses
    // 4294967296.
    EXPECT_EQ(parse({"--seed", "4294967295"})->seed, 4294967295u);
}

TEST(Options, BadOptionsAndValuesSayWhatIsWrong) {
    // Each error is a piece that the reason must contain, not the whole text, so a short one
    // leaves the rest of the message free to change.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"-x"}, "unknown option '-x'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"--script"}, "--script needs a FILE"},
        {{"--data-dir="}, "--data-dir needs a DIR, got an empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screen", "640"}, "--screen wants WIDTHxHEIGHT"},
        {{"--screen", "0x1136"}, "--screen wants WIDTHxHEIGHT"},
        {{"--screen", "640x1136x2"}, "--screen wants WIDTHxHEIGHT"},
        {{"--screen", "-640x1136"}, "--screen wants WIDTHxHEIGHT"},
        {{"--screen", "99999x99999"}, "--screen wants WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295, got '-1'"},
        {{"--seed", "4294967296"}, "--seed wants a whole number"},
        {{"--seed", "7x"}, "--seed wants a whole number"},
        {{"--now", "2026-07-04"}, "--now wants a local time YYYY-MM-DDTHH:MM:SS, got '2026-07-04'"},
        {{"--now", "2026-02-30T10:00:00"}, "--now wants a local time"},
        {{"--now", "2026-07-04 12:00:00"}, "--now wants a local time"},
        {{"--now", "2026-07-04T24:00:00"}, "--now wants a local time"},
        {{"--now", "2026-07-04T12:00:00Z"}, "--now wants a local time"},
        {{"--ad-server"}, "--ad-server needs a URL"},
        {{"--ad-server", "ads.example.org"}, "--ad-server wants an address with its scheme"},
        {{"--renderer", "opengl"}, "--renderer wants auto, gl or software, got 'opengl'"},
        {{"--renderer="}, "--renderer needs auto, gl or software, got an empty value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::string error;
        EXPECT_FALSE(parse(c.args, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(Options, LocalTimesFollowTheCalendar) {
    // 2024 is a leap year and 2023 is not. A bad date must be refused, not carried over as mktime
    // would do by turning 2023-02-29 into 1 March.
    EXPECT_EQ(program::parseLocalTime("2024-02-29T00:00:00"), localTime(2024, 2, 29, 0, 0, 0));
    EXPECT_FALSE(program::parseLocalTime("2023-02-29T00:00:00"));
    EXPECT_FALSE(program::parseLocalTime("2026-13-01T00:00:00"));
    EXPECT_EQ(program::parseLocalTime("1999-12-31T23:59:59"), localTime(1999, 12, 31, 23, 59, 59));
}

}  // namespace
