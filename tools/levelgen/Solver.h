#pragma once
// The exact solver of a puzzle under gravity. A board is the starting grid
// with some tiles gone (a bit mask of tiles, row by row from the top); the
// tiles left stand in their columns, fallen to the bottom. A move traces one
// unfound listed word as a simple path of neighbouring tiles (eight
// neighbours) on the board as it stands and removes those tiles.
//
// The solver walks every board reachable from the start once, keeping each in
// a transposition table; the table is bounded by a count of boards, past which
// the puzzle is called too big to measure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

struct Analysis {
    bool measured = false;  // false: the board count passed the bound
    bool winnable = false;  // some order of the words clears the board
    // Orders of the W words (of W! in all) in which every word, in turn, can
    // be traced so that the rest of the order still clears the board.
    uint64_t winningOrders = 0;
    double orderShare = 0;
    // A player who traces, each time, a listed word picked at random among
    // the unfound ones that can be traced (and one of its paths at random),
    // clears the board with this chance.
    double randomWin = 0;
    // Words (by index) traceable on the starting grid whose every path leaves
    // a board that cannot be cleared.
    std::vector<int> deadEndStarts;
    // Words whose first tracing on the starting grid can still clear the board.
    std::vector<int> goodStarts;
    // Every board reachable along a winning order, the start first (removed-tile masks).
    std::vector<uint64_t> winningBoards;
    size_t boards = 0;  // boards in the table
};

// grid: n x n upper-case letters row by row from the top; words: the listed
// words. A random win outside [minRandomWin, maxRandomWin] ends the analysis
// early: only `measured`, `winnable` and `randomWin` are then filled in.
Analysis analyzePuzzle(const std::string& grid, int n, const std::vector<std::string>& words,
                       size_t maxBoards, double minRandomWin = 0, double maxRandomWin = 1);

// The board with the tiles of `removed` gone, as an n x n grid with '.' for
// the empty cells at the top of the columns.
std::string fallenGrid(const std::string& grid, int n, uint64_t removed);

// The tile sets (masks) over which `word` can be traced on the board.
std::vector<uint64_t> tracePaths(const std::string& grid, int n, uint64_t removed, const std::string& word);

}  // namespace levelgen
