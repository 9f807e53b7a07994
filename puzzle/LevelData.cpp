/*
 * Loads the level property list, shares the parsed tree, looks up entries by numbered keys and
 * splits one puzzle's texts into a board and word lists. The path override, the tree and the last
 * error live in one static state: loadLevelInfo fills it, and levelInfo hands out its tree or an
 * empty one after a failure. In PuzzleModel, word_get_hide filters and counts against what
 * word_get_Plist stored, so the listed words must be parsed first.
 */
#include "puzzle/LevelData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/Services.h"

int lavel_int = 0;
int sub_level_int = 0;
int Sub_level_sub_int = 0;

const char* const Sub_name_head[9] = {"",          "Learner",    "Moderator",  "Smart", "Intelligent",
                                      "Brillient", "Proficient", "Specialist", "Genius"};

namespace {

const char* const kLevelFileName = "LevelInfo.plist";

struct LevelDataState {
    std::string overridePath;
    std::shared_ptr<const engine::PlistValue> root;  // null until loaded successfully
    std::string error;
};

LevelDataState& state() {
    static LevelDataState s;
    return s;
}

const std::shared_ptr<const engine::PlistValue>& emptyRoot() {
    static const auto empty = std::make_shared<const engine::PlistValue>();
    return empty;
}

// `format` must hold exactly one int conversion; text beyond 47 characters is cut.
std::string key(const char* format, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, hence the casts for bytes
        // above 0x7F.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

void resetLevelData() {
    lavel_int = 0;
    sub_level_int = 0;
    Sub_level_sub_int = 0;
    state() = LevelDataState{};
}

void setLevelInfoPath(const std::string& path) {
    // Replacing the whole state also clears the old error, without which levelInfo would refuse to
    // try the new path. Screens still holding the old tree keep it alive through their shared_ptr.
    state() = LevelDataState{};
    state().overridePath = path;
}

bool loadLevelInfo(std::string* error) {
    LevelDataState& s = state();
    // Only success is remembered here: after a failure, a further call reads the file again,
    // unlike levelInfo.
    if (s.root) return true;
    std::string path = s.overridePath;
    if (path.empty()) path = engine::fullPathForFilename(kLevelFileName);
    if (path.empty()) {
        s.error = std::string(kLevelFileName) + ": not found among the asset folders";
    } else {
        engine::PlistResult parsed = engine::parsePlistFile(path);
        if (!parsed.root) {
            s.error = parsed.error;
        } else if (!(*parsed.root)["Levels"].isDict()) {
            s.error = path + ": not level data (the root dictionary has no \"Levels\" dictionary)";
        } else {
            // Stored only after the "Levels" check, so a non-null root always has that dictionary.
            s.root = std::move(parsed.root);
            s.error.clear();
        }
    }
    if (!s.root && error) *error = s.error;
    return s.root != nullptr;
}

std::shared_ptr<const engine::PlistValue> levelInfo() {
    LevelDataState& s = state();
    if (!s.root) {
        // Tried once per process: a missing file stays missing, and the
        // program has already stopped with the message in that case.
        if (!s.error.empty()) return emptyRoot();
        // The message is taken from the state, so no error string is passed. As the error is now
        // set, later calls return early and the log line appears once.
        if (!loadLevelInfo(nullptr)) {
            engine::log("%s", s.error.c_str());
            return emptyRoot();
        }
    }
    return s.root;
}

// The result refers into `root`, so the caller must hold on to the pointer from levelInfo while
// using it.
const engine::PlistValue& levelSubPackage(const engine::PlistValue& root, int L, int S) {
    return root["Levels"][key("Level_%d", L)][key("Sub_level_%d", S)];
}

const engine::PlistValue& levelPuzzle(const engine::PlistValue& root, int L, int S, int P) {
    return levelSubPackage(root, L, S)[key("sub_level_Sub_%d", P)];
}

std::string levelSizeText(const engine::PlistValue& root, int L, int S) {
    return root["Levels"][key("Level_%d", L)]["size"][key("%d", S)].asString();
}

const engine::PlistValue& levelQuest(const engine::PlistValue& root, int q) {
    return root["Quest"][key("Quest_%d", q)];
}

std::string dailyDayKey(int Y, int M, int D) {
    char buf[48];
    // No padding and no separators, so keys in the file must be written alike: (118, 2, 4) gives
    // "11824".
    std::snprintf(buf, sizeof buf, "%d%d%d", Y, M, D);
    return buf;
}

const engine::PlistValue& levelDaily(const engine::PlistValue& root, int Y, int M, int D, int L) {
    return root["Daily"][dailyDayKey(Y, M, D)][key("%d", L)];
}

// --- PuzzleModel ------------------------------------------------------------------

void PuzzleModel::string_TO_Char(const std::string& text) {
    letter_text = text;
    // Zeroing first makes cells beyond the text read as '\0', for which letterNumber gives 0. A
    // text of 68 or more characters leaves no closing zero, so read this array by index, not as a
    // C string.
    std::memset(letters, 0, sizeof letters);
    std::memcpy(letters, text.data(), std::min(text.size(), sizeof letters));
    for (int n = 1; n * n <= kLetterBuffer; ++n) {
        if (text.size() == static_cast<size_t>(n * n)) grid_side = n;
    }
}

void PuzzleModel::word_get_Plist(const std::string& text) {
    words.clear();
    std::memset(word_slots, 0, sizeof word_slots);
    main_word_count = 0;
    if (text.empty()) return;
    words.emplace_back();
    for (char c : text) {
        if (c == '*') {
            words.emplace_back();
        } else {
            words.back().push_back(c);
        }
    }
    if (words.size() > static_cast<size_t>(kMaxWords)) {
        engine::log("level data: \"%s\" lists %zu words, the first %d are kept", text.c_str(), words.size(),
                    kMaxWords);
        words.resize(kMaxWords);
    }
    // Counted after the cut to 10, which keeps the index into word_slots in range.
    main_word_count = static_cast<int>(words.size());
    for (int j = 0; j < main_word_count; ++j) {
        // One byte less than the slot, so the zeroed last byte still ends the text.
        const size_t n = std::min(words[j].size(), static_cast<size_t>(kLetterBuffer - 1));
        std::memcpy(word_slots[j], words[j].data(), n);
    }
}

void PuzzleModel::word_get_hide(const std::string& text) {
    hidden_words.clear();
    hide_word_count = 0;
    // Uses the listed word count: with 10 listed words, 190 hidden ones fit.
    const size_t capacity = static_cast<size_t>(std::max(0, kMaxEntries - main_word_count));
    size_t start = 0;
    // With `<=`, an empty text or one ending in a comma gets a last pass with an empty piece,
    // which is skipped; start then lies past the end and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        const bool listed = std::any_of(words.begin(), words.end(),
                                        [&](const std::string& w) { return equalsIgnoringCase(w, word); });
        if (listed) continue;
        // Tested after the skips, so empty pieces and listed words take up no capacity.
        if (hidden_words.size() == capacity) break;
        hidden_words.push_back(std::move(word));
    }
    hide_word_count = static_cast<int>(hidden_words.size());
}

int PuzzleModel::miniBoxCount() const {
    switch (grid_side) {
        case 2:
        case 3:
            return grid_side * grid_side;
        case 4:
        case 5:
            return 10;
        case 6:
        case 7:
            return 14;
        case 8:
            return 16;
        default:
            return 0;
    }
}

int PuzzleModel::letterNumber(int k) const {
    // k counts from 1 and is checked against the buffer, not against N x N.
    if (k < 1 || k > kLetterBuffer) return 0;
    return letterNumberOf(letters[k - 1]);
}

int letterNumberOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    return 0;
}

int miniBoxRowCount(const std::vector<std::string>& words, int perRow) {
    int rows = 0;
    for (size_t i = 0; i < words.size(); ++rows) {
        // Pairs only direct neighbours, without looking further for a better fit. With perRow =
        // 10, lengths 4, 7, 3 give two rows: 4 + 7 is too long, so 4 stands alone, then 7 + 3
        // fits. A word longer than perRow still takes one row.
        if (i + 1 < words.size() && words[i].size() + words[i + 1].size() <= static_cast<size_t>(perRow)) {
            i += 2;
        } else {
            i += 1;
        }
    }
    return rows;
}
