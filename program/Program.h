#pragma once
// The `quillimar` program: from parsed options to the exit status.

#include <iosfwd>

#include "program/Options.h"

namespace program {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // no display, a failing script line
inline constexpr int kExitUsage = 2;    // a bad option or value

// Runs the program with the options; messages for the user go to `out`
// (help, version, --dump-store) and `err` (one line per problem).
int runProgram(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace program
