/*
 * Turns the command line into an Options value, or into a one-line error at the first argument
 * that does not fit. parseOptions() walks the arguments once, splits off a value written after
 * '=', and hands numbers, screen sizes and times to small parsers that accept a text only as a
 * whole. Combinations of options are not judged here; runProgram() does that, for instance for
 * --autoplay without --headless.
 */
#include "program/Options.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "platform/common/RendererChoice.h"

namespace program {
namespace {

// Succeeds only if the whole text is one number that fits T. std::from_chars skips no blanks and
// takes no plus sign, and it reports overflow through ec. The check of p refuses trailing text:
// "12px" stops at the p. In that case `out` already holds 12, so callers may use it only after a
// true result.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Splits at the first x: "640x1136" gives 640 and 1136. A second x stays in the height part, so
// "640x1136x2" fails there as a number. The outputs may be changed even when the result is false.
bool parseScreen(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    // Device screens are at most a few thousand pixels; the bound keeps the
    // window and the software surface sane.
    constexpr int kMax = 16384;
    return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w > 0 && h > 0 && w <= kMax &&
           h <= kMax;
}

}  // namespace

std::optional<int64_t> parseLocalTime(const std::string& text) {
    int y, mo, d, h, mi, s;
    char tail;
    // Six conversions are wanted, not seven: the final %c matches only if a character is left over
    // after the seconds, so a count of 7 means trailing text.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    // The length and the count are not enough, because %2d skips leading blanks and accepts a
    // single digit. "2024-1- 02T03:04:05" has 19 characters and gives six fields, but fails here
    // because position 7 holds a blank.
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0. 2024-02-30 goes in as year 124, month 1,
    // day 30; mktime turns it into March 1st, month 2, and the comparison below refuses it.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving time applies. With 0, a summer
    // time would be read as standard time, and the hour could come back shifted and fail the
    // comparison.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime normalises out-of-range fields (February 30th, 25:00, a time
    // skipped by a clock change); such a date is not what was asked for.
    if (t == static_cast<std::time_t>(-1) || tm.tm_year != y - 1900 || tm.tm_mon != mo - 1 ||
        tm.tm_mday != d || tm.tm_hour != h || tm.tm_min != mi || tm.tm_sec != s)
        return std::nullopt;
    return static_cast<int64_t>(t);
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // A repeated option overwrites the earlier one, so the last one given counts.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // The split is at the first '=', so later ones stay in the value. The name loses its
            // "=value" part, which lets the comparisons below and the error messages work with the
            // bare option.
            if (const size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.erase(eq);
            }
        }
        // A flag can only be switched on; even --headless=1 is an error.
        auto flag = [&](bool& field) {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            field = true;
            return true;
        };
        // Takes the inline value if there is one, else the next argument as it stands, even if it
        // starts with a dash. Moving `i` on keeps the loop from reading that argument again as an
        // option. An empty value is refused, so an empty string in Options can keep meaning "not
        // given".
        auto value = [&](const char* what, std::string& out) {
            if (inlineValue)
                out = *inlineValue;
            else if (i + 1 < args.size())
                out = args[++i];
            else {
                error = name + " needs " + what;
                return false;
            }
            if (out.empty()) {
                error = name + " needs " + what + ", got an empty value";
                return false;
            }
            return true;
        };

        std::string v;
        if (name == "--headless") {
            if (!flag(o.headless)) return std::nullopt;
        } else if (name == "--dump-store") {
            if (!flag(o.dumpStore)) return std::nullopt;
        } else if (name == "--log-input") {
            if (!flag(o.logInput)) return std::nullopt;
        } else if (name == "--first-frame-exit") {
            if (!flag(o.firstFrameExit)) return std::nullopt;
        } else if (name == "--draw-every-frame") {
            if (!flag(o.drawEveryFrame)) return std::nullopt;
        } else if (name == "--autoplay") {
            if (!value("all, daily or a number of puzzles", v)) return std::nullopt;
            // 0 and -1 are the codes for the whole route and the daily puzzles, so a typed number
            // must be at least 1; "--autoplay 0" is an error, not another way to say all.
            int n = 0;
            if (v == "all") {
                o.autoplay = 0;
            } else if (v == "daily") {
                o.autoplay = -1;
            } else if (parseNumber(v, n) && n > 0) {
                o.autoplay = n;
            } else {
                error = "--autoplay wants all, daily or a number of puzzles from 1, got '" + v + "'";
                return std::nullopt;
            }
        } else if (name == "--renderer") {
            if (!value(platform::rendererChoiceNames(), o.renderer)) return std::nullopt;
            // Only checks the name; Options keeps the text, and windowRenderer() looks it up
            // again.
            if (!platform::rendererChoiceNamed(o.renderer)) {
                error = std::string("--renderer wants ") + platform::rendererChoiceNames() + ", got '" +
                        o.renderer + "'";
                return std::nullopt;
            }
        } else if (name == "--frame-log") {
            if (!value("a FILE", o.frameLog)) return std::nullopt;
        } else if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return std::nullopt;
        } else if (name == "--version") {
            if (!flag(o.version)) return std::nullopt;
        } else if (name == "--script") {
            if (!value("a FILE", o.script)) return std::nullopt;
        } else if (name == "--data-dir") {
            if (!value("a DIR", o.dataDir)) return std::nullopt;
        } else if (name == "--assets") {
            if (!value("a DIR", o.assetsDir)) return std::nullopt;
        } else if (name == "--level-file") {
            if (!value("a FILE", o.levelFile)) return std::nullopt;
        } else if (name == "--check-level-file") {
            if (!value("a FILE", o.checkLevelFile)) return std::nullopt;
        } else if (name == "--screen") {
            if (!value("WxH", v)) return std::nullopt;
            int w = 0, h = 0;
            if (!parseScreen(v, w, h)) {
                error = "--screen wants WIDTHxHEIGHT in pixels (e.g. 640x1136), got '" + v + "'";
                return std::nullopt;
            }
            // Both sizes are set together, and only after both have passed. runProgram() relies on
            // this: for the window it tests the width alone and then reads the height too.
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (name == "--now") {
            if (!value("YYYY-MM-DDTHH:MM:SS", v)) return std::nullopt;
            o.now = parseLocalTime(v);
            if (!o.now) {
                error = "--now wants a local time YYYY-MM-DDTHH:MM:SS, got '" + v + "'";
                return std::nullopt;
            }
        } else if (name == "--seed") {
            if (!value("a number", v)) return std::nullopt;
            // The unsigned 32-bit type sets the range: -1 and 4294967296 both fail to parse. Seed
            // 0 counts as given, because the field is an optional.
            uint32_t seed = 0;
            if (!parseNumber(v, seed)) {
                error = "--seed wants a whole number from 0 to 4294967295, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (name == "--ad-server") {
            if (!value("a URL", o.adServer)) return std::nullopt;
            // rfind with position 0 is a prefix test. It is case-sensitive and looks at the scheme
            // only; the rest of the address is not checked here.
            if (o.adServer.rfind("https://", 0) != 0 && o.adServer.rfind("http://", 0) != 0) {
                error = "--ad-server wants an address with its scheme (https://host[:port]), got '" +
                        o.adServer + "'";
                return std::nullopt;
            }
        } else if (name.rfind("-", 0) == 0) {
            // Reached only after every known name has been compared. "--foo=3" is reported as
            // '--foo', since the value was cut off above.
            error = "unknown option '" + name + "'";
            return std::nullopt;
        } else {
            error = "unexpected argument '" + name + "'";
            return std::nullopt;
        }
    }
    return o;
}

// Nothing ties this text to parseOptions(), so an option added or changed there needs its line
// here as well. The headless default of 640x1136 is likewise a copy of the numbers in
// runProgram().
std::string usageText() {
    return "usage: quillimar [options]\n"
           "\n"
           "Starts the game in a window, or runs it without one.\n"
           "\n"
           "  --headless              no window: simulated time, drawing only for screenshots\n"
           "  --script FILE           run a replay script, then exit (0 = done, 1 = a line failed)\n"
           "  --data-dir DIR          where the save and other writable files live\n"
           "                          (default: the user's data folder)\n"
           "  --assets DIR            use another assets folder\n"
           "  --level-file FILE       use another level data file\n"
           "  --screen WxH            the device's pixel size for the screen metrics\n"
           "                          (default: the window's; 640x1136 headless)\n"
           "  --now YYYY-MM-DDTHH:MM:SS  start the wall clock at this local time\n"
           "  --seed N                seed the shared random generator\n"
           "  --ad-server URL         the ad-configuration server (https://host[:port]), instead of\n"
           "                          ads.server in quillimar.conf in the data folder\n"
           "  --dump-store            print every saved key as key<TAB>type<TAB>value and exit\n"
           "  --check-level-file FILE check a level data file: one line per problem\n"
           "                          (exit 1 if there is any), or 'FILE: ok'\n"
           "  --renderer auto|gl|software  what the window draws with (default: window.renderer in\n"
           "                          quillimar.conf, else auto: OpenGL unless it would run on the CPU)\n"
           "  --log-input             log every touch and key the window delivers to the game\n"
           "  --first-frame-exit      exit as soon as the first frame is drawn, printing when it was\n"
           "  --frame-log FILE        write one line a frame: poll, update and draw+present\n"
           "                          in microseconds, and whether a finger is down\n"
           "  --draw-every-frame      headless: draw every frame in software at the --screen size\n"
           "  --autoplay all|N|daily  headless: a bot plays by touches the whole route (packages, then\n"
           "                          three days of daily puzzles), N package puzzles, or today's\n"
           "                          daily puzzles, checking the saved progress, the hints, the\n"
           "                          ratings and the achievements\n"
           "  --help                  this text\n"
           "  --version               the version\n"
           "\n"
           "Exit status: 0 success, 1 failure (no display, a failing script line), 2 bad option.\n";
}

}  // namespace program
