#pragma once
// Makes one puzzle: chooses its words, builds its grid under gravity,
// measures it with the exact solver and lists its hidden words.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/levelgen/Lexicon.h"
#include "tools/levelgen/Random.h"
#include "tools/levelgen/Solver.h"
#include "tools/levelgen/WordTrie.h"

namespace levelgen {

// The broad word list of the hidden words: scowl sizes up to 50, the words a
// player may know; the rarer sizes 55 to 70 are mostly dialect and jargon.
constexpr int kHiddenMaxSize = 50;
// Words of scowl size 35 or below are common: a traced one that is neither
// listed nor hidden is a common word turned down.
constexpr int kCommonMaxSize = 35;
// The words list holds the listed and hidden words, 200 at most.
constexpr size_t kWordsListCapacity = 200;
// The solver's bound: boards kept in its table for one puzzle.
constexpr size_t kMaxBoards = 60000;

// How fair a puzzle's start must be.
struct FairRule {
    double minOrderShare = 0;  // share of the W! word orders that clear
    double minRandomWin = 0;   // win chance of a player taking traceable words at random
    double maxRandomWin = 1;   // a ceiling on it, so that later puzzles stay harder
    uint64_t minWinningOrders = 1;
    int maxDeadEndStarts = 10;  // starting words that are dead ends on every path
};

struct PuzzlePlan {
    int n = 0;                   // grid side, 2..8
    int minLen = 3, maxLen = 5;  // listed word lengths
    int minWords = 1, maxWords = 10;
    WordRule words;  // what the listed words must meet
    FairRule fair;
    int maxRows = 4;               // word-box rows the words may take
    bool hiddenWords = true;       // package puzzles list hidden words, daily ones do not
    int minHidden = 0;             // hidden words a quest needs
    int candidates = 4;            // fair grids compared for the fewest words turned down
    double minDifficulty = 0;      // so a sub-package is no easier than the one before
    const Theme* theme = nullptr;  // daily puzzles take their words from a theme
    // Daily puzzles: the words of the dailies already made for the same month
    // fold; a new one shares at most a third of its words with any of them.
    const std::vector<std::vector<std::string>>* siblings = nullptr;
};

struct Puzzle {
    std::string grid;                     // n x n upper-case letters, row by row from the top
    std::vector<std::string> words;       // in the order shown ("Main_name")
    std::vector<std::string> solveOrder;  // one order that clears the board
    std::vector<std::string> hidden;      // "Hide_String", by usage count, then length
    Analysis analysis;
    int turnedDown = 0;         // common words traceable along winning orders, neither listed nor hidden
    int turnedDownOnStart = 0;  // those of them traceable on the starting grid
    std::vector<std::string> turnedDownWords;
    int offTheme = 0;  // daily: common words traceable on the start that are not listed
    double difficulty = 0;
};

// The row capacity of the word boxes for grid side n (4 or 9, 10, 14, 16).
int wordBoxRowCapacity(int n);
// Rows the word boxes take for `words` in this order (each row one word, or
// two when their lengths fit the capacity together).
int wordBoxRows(const std::vector<std::string>& words, int capacity);

// The measured difficulty: the random-order player's chance of failing (in
// bits), the share of word orders that fail, how rarely the listed words are
// used and the grid size. Higher is harder.
double difficultyOf(const Analysis& a, const std::vector<int>& counts, int n);

class PuzzleMaker {
  public:
    explicit PuzzleMaker(const Lexicon& lexicon);

    // Makes a puzzle for `plan` from the random stream `rng`; false when no
    // puzzle was found within the attempt limit. Words used are counted, and
    // less used words are preferred by later puzzles.
    bool make(const PuzzlePlan& plan, Rng& rng, Puzzle& out);

    // Hidden words of a grid whose winning boards are `boards`: every word of
    // the broad list traceable on one of them and not listed, the traceable
    // size-10 words of the start always, then by usage count and length, at
    // most `limit`. `turnedDown` gets the common words left out, `onStart`
    // how many of them can be traced on the starting grid.
    std::vector<std::string> hiddenWordsOf(const std::string& grid, int n,
                                           const std::vector<uint64_t>& boards,
                                           const std::vector<std::string>& listed, size_t limit,
                                           std::vector<std::string>* turnedDown,
                                           int* onStart = nullptr) const;

    // Common words traceable on the starting grid that are not listed.
    int commonUnlisted(const std::string& grid, int n, const std::vector<std::string>& listed) const;

    // Forgets which words earlier puzzles used.
    void resetUsage() { std::fill(usage_.begin(), usage_.end(), 0); }

  private:
    bool chooseLengths(const PuzzlePlan& plan, Rng& rng, std::vector<int>& lengths) const;
    bool chooseWords(const PuzzlePlan& plan, Rng& rng, std::vector<std::string>& words) const;
    bool chooseThemeWords(const PuzzlePlan& plan, Rng& rng, std::vector<std::string>& words) const;
    bool arrangeForDisplay(const PuzzlePlan& plan, Rng& rng, std::vector<std::string>& words) const;
    bool fair(const PuzzlePlan& plan, const Analysis& a) const;

    const Lexicon& lexicon_;
    WordTrie hiddenTrie_;
    std::vector<int> usage_;                  // by word id: puzzles that listed it
    std::vector<std::vector<int>> byLength_;  // listable word ids by length, commonest first
    // The listable words of each length under one word rule, commonest first.
    mutable std::map<std::tuple<int, int, bool, size_t>, std::vector<int>> ruleCache_;
};

}  // namespace levelgen
