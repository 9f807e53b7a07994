#pragma once
// Makes one puzzle: chooses its words, builds its grid under gravity and
// lists its hidden words.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/Lexicon.h"
#include "tools/levelgen/Random.h"
#include "tools/levelgen/WordTrie.h"

namespace levelgen {

// The broad word list of the hidden words: scowl sizes up to 50, the words a
// player may know; the rarer sizes 55 to 70 are mostly dialect and jargon.
constexpr int kHiddenMaxSize = 50;

struct PuzzleSpec {
    int n = 0;                     // grid side, 2..8
    int minLen = 3, maxLen = 5;    // listed word lengths
    int maxSize = 10;              // commonest scowl size the listed words come from
    int maxRows = 4;               // word-box rows the words may take
    bool hiddenWords = true;       // package puzzles list hidden words, daily ones do not
    int minHidden = 0;             // hidden words a quest needs
    const Theme* theme = nullptr;  // daily puzzles take their words from a theme
};

struct Puzzle {
    std::string grid;                     // n x n upper-case letters, row by row from the top
    std::vector<std::string> words;       // in the order shown ("Main_name")
    std::vector<std::string> solveOrder;  // one order that clears the board
    std::vector<std::string> hidden;      // "Hide_String", commonest first
};

// The row capacity of the word boxes for grid side n (4 or 9, 10, 14, 16).
int wordBoxRowCapacity(int n);
// Rows the word boxes take for `words` in this order (each row one word, or
// two when their lengths fit the capacity together).
int wordBoxRows(const std::vector<std::string>& words, int capacity);

class PuzzleMaker {
  public:
    explicit PuzzleMaker(const Lexicon& lexicon);

    // Makes a puzzle for `plan` from the random stream `rng`; false when no
    // puzzle was found within the attempt limit. Words used are counted, and
    // less used words are preferred by later puzzles.
    bool make(const PuzzleSpec& plan, Rng& rng, Puzzle& out);

    // The hidden words of a grid: every word of the broad list (3+ letters,
    // scowl size kHiddenMaxSize or below, not offensive) that can be traced on it and is
    // not one of `listed`, commonest first, at most `limit` of them.
    std::vector<std::string> hiddenWordsOf(const std::string& grid, int n,
                                           const std::vector<std::string>& listed, size_t limit) const;

  private:
    bool chooseLengths(const PuzzleSpec& plan, Rng& rng, std::vector<int>& lengths) const;
    bool chooseWords(const PuzzleSpec& plan, Rng& rng, std::vector<std::string>& words) const;
    bool chooseThemeWords(const PuzzleSpec& plan, Rng& rng, std::vector<std::string>& words) const;
    bool arrangeForDisplay(const PuzzleSpec& plan, Rng& rng, std::vector<std::string>& words) const;

    const Lexicon& lexicon_;
    WordTrie hiddenTrie_;
    std::vector<int> usage_;                  // by word id: puzzles that listed it
    std::vector<std::vector<int>> byLength_;  // listable word ids by length, commonest first
};

}  // namespace levelgen
