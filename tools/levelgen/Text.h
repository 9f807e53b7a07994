#pragma once
// Small text helpers the generator and its report share.

#include <string>
#include <vector>

namespace levelgen {

// printf into a string of whatever length the text needs.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The words with `sep` between them.
std::string join(const std::vector<std::string>& words, const char* sep);

// Writes `text` to `path` (replacing the file), or says on stderr, as
// "level_generator: cannot write PATH", that it could not; returns whether it did.
bool writeFile(const std::string& path, const std::string& text);

}  // namespace levelgen
