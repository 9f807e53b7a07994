/*
 * Turns settings text into one flat map of strings. loadFile reads the whole file and hands it to
 * loadText, which trims each line, tracks the section itself and passes single lines to the ini
 * reader, whose callback returns the pair through a LineResult. Both loaders empty the map first,
 * so overrides made with set() must come after loading.
 */
#include "engine/Settings.h"

#include <ini.h>

#include <fstream>
#include <sstream>

#include "engine/Services.h"

namespace engine {

namespace {

struct LineResult {
    std::string key, value;
    int pairs = 0;
};

int onPair(void* user, const char* section, const char* name, const char* value) {
    auto* r = static_cast<LineResult*>(user);
    (void)section;  // sections are tracked line by line by the caller
    r->key = name ? name : "";
    r->value = value ? value : "";
    ++r->pairs;
    // Nonzero tells the reader to carry on; 0 would make it report this line as an error.
    return 1;
}

// Dropping '\r' matters because the file is opened in binary and split at '\n' only, so CRLF
// endings reach this point.
std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

Settings& Settings::getInstance() {
    static Settings instance;
    return instance;
}

bool Settings::loadFile(const std::string& path) {
    values_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        log("%s: cannot be read; no settings from it", path.c_str());
        return false;
    }
    loadText(text.str(), path);
    return true;
}

void Settings::loadText(const std::string& text, const std::string& fileName) {
    values_.clear();
    std::string section;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // One line at a time through the reader, so that each malformed line is
    // reported on its own and the lines around it still apply.
    while (std::getline(lines, line)) {
        ++number;
        const std::string t = trimmed(line);
        bool ok = true;
        if (t.empty() || t[0] == '#' || t[0] == ';') {
            continue;
        } else if (t.size() > kMaxLineLength) {
            ok = false;
        } else if (t[0] == '[') {
            const size_t close = t.find(']');
            // "[ads]" has its bracket at 4 and gives "ads"; "[]" has it at 1 and is refused. A
            // refused header leaves the previous section in force for the keys below it, while "[
            // ]" passes and returns to unprefixed keys.
            ok = close != std::string::npos && close > 1;
            if (ok) section = trimmed(t.substr(1, close - 1));
        } else {
            LineResult r;
            ok = ini_parse_string(t.c_str(), onPair, &r) == 0 && r.pairs == 1 && !r.key.empty();
            if (ok) values_[section.empty() ? r.key : section + "." + r.key] = r.value;
        }
        if (!ok) log("%s:%d: not a `key = value` line; ignored", fileName.c_str(), number);
    }
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Settings::isSecret(const std::string& key) {
    // Compares the full key, section prefix included.
    return key == "applovin.sdk_key" || key == "startapp.id";
}

}  // namespace engine
