#include "platform/web/IniLine.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace platform::web {
namespace {

constexpr const char* kStartComment = ";#";
constexpr const char* kInlineComment = ";";

bool space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char* rstrip(char* s) {
    char* p = s + std::strlen(s);
    while (p > s && space(*--p)) *p = '\0';
    return s;
}

char* lskip(char* s) {
    while (*s && space(*s)) ++s;
    return s;
}

// The first of `chars` (any, when null) or an inline comment (its prefix
// after a space), or the end.
char* findCharsOrComment(char* s, const char* chars) {
    bool wasSpace = false;
    while (*s && (!chars || !std::strchr(chars, *s)) && !(wasSpace && std::strchr(kInlineComment, *s))) {
        wasSpace = space(*s);
        ++s;
    }
    return s;
}

}  // namespace

int parseIniLine(const std::string& line, const std::function<bool(const char*, const char*)>& pair) {
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    char* start = buffer.data();
    // A byte order mark before the first line.
    if (std::strncmp(start, "\xEF\xBB\xBF", 3) == 0) start += 3;
    start = lskip(rstrip(start));
    if (!*start || std::strchr(kStartComment, *start)) return 0;
    char* end = findCharsOrComment(start, "=:");
    if (*end != '=' && *end != ':') return 1;
    *end = '\0';
    const char* name = rstrip(start);
    char* value = end + 1;
    end = findCharsOrComment(value, nullptr);
    if (*end) *end = '\0';
    value = lskip(value);
    rstrip(value);
    return pair(name, value) ? 0 : 1;
}

}  // namespace platform::web
