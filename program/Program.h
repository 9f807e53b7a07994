#pragma once
// The `quillimar` program: from parsed options to the exit status.

#include <iosfwd>
#include <string>

#include "program/Options.h"

namespace program {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // no display, a failing script line
inline constexpr int kExitUsage = 2;    // a bad option or value

// Runs the program with the options; messages for the user go to `out`
// (help, version, --dump-store) and `err` (one line per problem).
int runProgram(const Options& options, std::ostream& out, std::ostream& err);

// --check-level-file: reads the level data file and prints one line per
// problem, "FILE: Level_1/Sub_level_2/sub_level_Sub_3: what", to `out`, or
// "FILE: ok"; a file that is not a property list is one line on `err`.
// kExitFailure when there is any problem.
int checkLevelFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace program
