/*
 * Parses the three text fields of one puzzle into fixed buffers and word lists, and answers
 * questions about cells and word rows. The listed words must be parsed before the hidden ones,
 * because the hidden list is filtered against them and limited by their count. Input beyond a
 * buffer's or list's limit is cut off instead of overflowing.
 */
#include "puzzle/PuzzleModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/Services.h"

namespace puzzle {

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// --- PuzzleModel ------------------------------------------------------------------

void PuzzleModel::string_TO_Char(const std::string& text) {
    letter_text = text;
    // Clears letters left from an earlier text, so unused cells read as 0. A text of 68 or more
    // characters fills the buffer without a terminator, so it must not be read as a C string.
    std::memset(letters, 0, sizeof letters);
    std::memcpy(letters, text.data(), std::min(text.size(), sizeof letters));
    // Tries sides 1 to 8, since 9 x 9 = 81 exceeds the buffer. A 16 letter text gives side 4.
    for (int n = 1; n * n <= kLetterBuffer; ++n) {
        if (text.size() == static_cast<size_t>(n * n)) grid_side = n;
    }
}

void PuzzleModel::word_get_Plist(const std::string& text) {
    words.clear();
    std::memset(word_slots, 0, sizeof word_slots);
    main_word_count = 0;
    if (text.empty()) return;
    // The first word is opened before any separator is seen, so "CAT*DOG" gives two words and
    // "CAT*" gives "CAT" and an empty one.
    words.emplace_back();
    for (char c : text) {
        if (c == '*') {
            words.emplace_back();
        } else {
            words.back().push_back(c);
        }
    }
    // The cut must come before the copy below, because word_slots has only kMaxWords rows.
    if (words.size() > static_cast<size_t>(kMaxWords)) {
        engine::log("level data: \"%s\" lists %zu words, the first %d are kept", text.c_str(), words.size(),
                    kMaxWords);
        words.resize(kMaxWords);
    }
    main_word_count = static_cast<int>(words.size());
    for (int j = 0; j < main_word_count; ++j) {
        // Leaves the last byte of the slot at the 0 set by memset, so each slot stays a terminated
        // string.
        const size_t n = std::min(words[j].size(), static_cast<size_t>(kLetterBuffer - 1));
        std::memcpy(word_slots[j], words[j].data(), n);
    }
}

void PuzzleModel::word_get_hide(const std::string& text) {
    hidden_words.clear();
    hide_word_count = 0;
    // Uses the count set by word_get_Plist: ten listed words leave room for 190 hidden ones.
    const size_t capacity = static_cast<size_t>(std::max(0, kMaxEntries - main_word_count));
    size_t start = 0;
    // The last piece ends at text.size(), which puts start one past it and ends the loop. For
    // "CAT,DOG" start takes the values 0, 4 and 8.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        // Compares with the listed words only, so a word repeated within the hidden text is kept
        // twice.
        const bool listed = std::any_of(words.begin(), words.end(),
                                        [&](const std::string& w) { return equalsIgnoringCase(w, word); });
        if (listed) continue;
        // Checked after the filters, so empty and listed words use up no room.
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
    // The bound is the buffer, not the grid. Cells past the end of the text hold 0 and so give 0
    // below.
    if (k < 1 || k > kLetterBuffer) return 0;
    return letterNumberOf(letters[k - 1]);
}

int letterNumberOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    return 0;
}

// Follows the same pairing rule as wordBoxRows and must change with it. Lengths 4, 5 and 6 with
// perRow 10 give two rows.
int miniBoxRowCount(const std::vector<std::string>& words, int perRow) {
    int rows = 0;
    for (size_t i = 0; i < words.size(); ++rows) {
        if (i + 1 < words.size() && words[i].size() + words[i + 1].size() <= static_cast<size_t>(perRow)) {
            i += 2;
        } else {
            i += 1;
        }
    }
    return rows;
}

}  // namespace puzzle
