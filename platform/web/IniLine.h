#pragma once
// One `name = value` line read as the settings file's INI reader reads it
// (the rules of Debian's libinih build: '=' or ':' between name and value,
// spaces around both trimmed, ';' after a space starting a comment, a line
// of neither a comment nor a pair being an error). The browser build has no
// libinih and reads its lines with this; the desktop tests hold it to the
// library's answers.

#include <functional>
#include <string>

namespace platform::web {

// Calls `pair(name, value)` for the line's pair. Returns 0, or 1 when the
// line is not a pair (or `pair` returned false): the library's line number.
// Comment lines give 0 without a call. Sections are not read here.
int parseIniLine(const std::string& line, const std::function<bool(const char*, const char*)>& pair);

}  // namespace platform::web
