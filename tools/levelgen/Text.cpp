/*
 * Helpers for building strings and writing them to disk.
 */
#include "tools/levelgen/Text.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>

namespace levelgen {

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The measuring pass uses up `args`, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte is for the terminator, which lands on the string's own.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, again);
    va_end(again);
    return text;
}

std::string join(const std::vector<std::string>& words, const char* sep) {
    std::string r;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) r += sep;
        r += words[i];
    }
    return r;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Flushing here makes a failure in the final buffered write count too.
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
        std::fprintf(stderr, "level_generator: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace levelgen
