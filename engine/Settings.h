#pragma once
// The program's settings: the file "quillimar.conf" in the data folder, one
// `key = value` a line, plus what the command line overrides.
//
// File form: blank lines and lines starting with '#' or ';' are ignored; a
// value may end in a comment that starts with " ;". Spaces around the key and
// the value are dropped. A line "[name]" starts a section: the keys below it
// read as "name.key" (so "[ads]" then "admob = ready" is "ads.admob"). A later
// line for the same key wins. Keys are matched exactly (the game's keys are
// lower case). Every line that is none of these (no '=', no key, a line
// longer than kMaxLineLength, an unclosed section) is logged as one line,
// "FILE:LINE: not a `key = value` line; ignored", and every other line still
// applies. A missing file means no settings and no message.
//
// Some values are secret (isSecret): they are never logged or shown. Nothing
// here logs a value or a line's text, only file names and line numbers.
//
// Main thread only.

#include <map>
#include <string>

namespace engine {

class Settings {
  public:
    static constexpr const char* kFileName = "quillimar.conf";
    static constexpr size_t kMaxLineLength = 190;  // characters, not counting the spaces around the line

    // The process's settings (empty until something loads them).
    static Settings& getInstance();

    // Replaces every setting with those of the file at `path`; returns false
    // when the file does not exist or cannot be read (the settings are then empty).
    bool loadFile(const std::string& path);
    // The same for text already read; `fileName` names it in messages.
    void loadText(const std::string& text, const std::string& fileName);

    // The value, or `fallback` when the key is not set (an empty value counts as set).
    std::string get(const std::string& key, const std::string& fallback = std::string()) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    void clear() { values_.clear(); }

    // Keys whose values must never reach a log, the standard output or the screen.
    static bool isSecret(const std::string& key);

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
