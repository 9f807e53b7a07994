#pragma once
// The `quillimar` command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace program {

struct Options {
    bool headless = false;
    std::string script;                            // --script FILE ("" = none)
    std::string dataDir;                           // --data-dir DIR ("" = the user's data folder)
    std::string assetsDir;                         // --assets DIR ("" = the bundled assets)
    std::string levelFile;                         // --level-file FILE ("" = the bundled level data)
    std::optional<int> screenWidth, screenHeight;  // --screen WxH, device pixels
    std::optional<int64_t> now;                    // --now, seconds since the epoch
    std::optional<uint32_t> seed;                  // --seed N
    std::string adServer;                          // --ad-server URL ("" = the settings file's ads.server)
    bool dumpStore = false;
    std::string checkLevelFile;   // --check-level-file FILE: report its problems and exit
    bool logInput = false;        // --log-input: log every touch and key the window delivers
    bool firstFrameExit = false;  // --first-frame-exit: quit once the first frame is drawn (start-up timing)
    std::string frameLog;         // --frame-log FILE: per-frame timings ("" = none)
    bool drawEveryFrame = false;  // --draw-every-frame: headless, draw each frame at the --screen size
    std::string renderer;  // --renderer auto|gl|software: the window's ("" = window.renderer, else auto)
    // --autoplay all|N|daily: the player bot plays through touches (headless):
    // the whole route (0), N package puzzles, or today's daily puzzles (-1),
    // then exits (see program/Autoplay.h).
    std::optional<int> autoplay;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name. On a bad option or value
// returns nullopt and a one-line reason in `error`. Options take their value
// as the next argument or after '=' (--seed=7). Checks only the form of the
// values; whether files and folders exist is checked when they are used.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// "YYYY-MM-DDTHH:MM:SS" as local time -> seconds since the epoch; nullopt if
// it is malformed or no such local time exists.
std::optional<int64_t> parseLocalTime(const std::string& text);

// The --help text.
std::string usageText();

}  // namespace program
