#pragma once
// The puzzle model that one puzzle's "Name", "Main_name" and "Hide_String"
// are parsed into. The level data file itself is read in game/LevelData.h.

#include <string>
#include <vector>

namespace puzzle {

// --- One puzzle ---------------------------------------------------------------
// The in-memory model of one puzzle. The puzzle screen fills a fresh model with
// string_TO_Char, word_get_Plist and word_get_hide, in this order, once per build.
struct PuzzleModel {
    static constexpr int kLetterBuffer = 68;  // letters kept of "Name"
    static constexpr int kMaxWords = 10;      // word slots
    static constexpr int kMaxEntries = 200;   // listed + hidden words the words list holds

    std::string letter_text;                         // "Name" as read
    char letters[kLetterBuffer] = {};                // its first 68 characters
    int grid_side = 0;                               // N; 0 until a supported "Name" is read
    int cell_count = 0;                              // N x N, set by the caller
    std::vector<std::string> words;                  // listed words in file order, index 0..W-1
    char word_slots[kMaxWords][kLetterBuffer] = {};  // the same words, at most 67 characters each
    int main_word_count = 0;                         // W
    std::vector<std::string> hidden_words;  // hidden words in file order, none equal to a listed word
    int hide_word_count = 0;                // H

    // Keeps "Name", copies up to 68 characters and sets N for lengths 1, 4, 9,
    // ..., 64. Any other length (including 81 and 100, which the letter buffer
    // cannot hold) leaves N as it was.
    void string_TO_Char(const std::string& text);
    // Splits "Main_name" at "*" into the words; W = number of "*" + 1 (an empty
    // text gives W = 0). Only the first 10 words are kept, the number of slots.
    void word_get_Plist(const std::string& text);
    // Splits "Hide_String" at "," into the hidden words, dropping any equal to
    // a listed word (ignoring case) and empty ones, so an empty text gives
    // H = 0. Keeps at most 200 - W of them, the words list's capacity.
    void word_get_hide(const std::string& text);

    // The row capacity handed to the word-box builder: N = 2 or 3 gives N x N,
    // 4 or 5 gives 10, 6 or 7 gives 14, 8 gives 16, any other N gives 0.
    int miniBoxCount() const;
    // The tile picture number 1..26 of cell k (1..N x N), 0 when cell k holds
    // no letter A-Z/a-z.
    int letterNumber(int k) const;
};

// The tile picture number of a character: 1..26 for A-Z and a-z, else 0.
int letterNumberOf(char c);

// The number of rows the word-box builder lays the words out in: each row takes
// the next word and also the one after it when their lengths add up to at most
// `perRow`.
int miniBoxRowCount(const std::vector<std::string>& words, int perRow);

}  // namespace puzzle
