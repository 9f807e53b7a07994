#pragma once
// The rules of puzzle play that need no scene: word matching, the rows of
// word boxes, the tile grid layout, the falling of tiles into emptied cells,
// the hint cursor and the praise words. The puzzle screens call these; tests
// call them alone.
//
// Conventions: tiles and cells are numbered from 1 (cell k = row * N + column
// + 1, row 0 at the top); vectors indexed by tile or cell have N * N + 1
// entries with index 0 unused; columns are numbered 1 .. N.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace puzzle {

// --- Words ---------------------------------------------------------------------

// ASCII comparison ignoring case (the level data uses the letters A to Z).
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Index of the first word in `words` equal to `candidate` ignoring case, or -1.
// The letters are compared in traced order, so a word traced backwards does
// not match; found words are not skipped.
int findWord(std::string_view candidate, const std::vector<std::string>& words);

// --- Word boxes ------------------------------------------------------------------

// One row of word boxes: one word, or two consecutive words whose combined
// length fits the row capacity.
struct WordRow {
    int firstWord = 0;
    int wordCount = 1;
    int letterCount = 0;
};
// Walks the words in order; a row takes the next word and the one after it
// when their combined length is at most `perRow`.
std::vector<WordRow> wordBoxRows(const std::vector<int>& wordLengths, int perRow);

// Where every word box goes in the board layer (design units).
struct WordBoxLayout {
    float scale = 0.0f;                                // for both axes
    std::vector<std::vector<engine::Vec2>> positions;  // [word][letter - 1]
};
// `panelWidth` is the grid panel's width, `boxPicture` the word box picture's
// size. Rows are centred on x = 320 below the grid, 5 units between boxes and
// 20 more before a row's second word.
WordBoxLayout layoutWordBoxes(const std::vector<int>& wordLengths, int perRow, float panelWidth,
                              engine::Size boxPicture);

// --- Grid ------------------------------------------------------------------------

// Centre of cell k of an N x N grid in the board layer: the grid panel of size
// `panel` with its left edge at x = 58 and its bottom at y = 340.
engine::Vec2 cellHomePosition(int k, int n, engine::Size panel);
// Column 1 .. N of cell q.
int columnOfCell(int q, int n);

// A tile as the falling step sees it.
struct FallTile {
    bool normal = false;  // neither selected nor removed
    engine::Vec2 position;
};
struct FallMove {
    int tile = 0;
    int toCell = 0;
    bool operator==(const FallMove&) const = default;
};
// The falling step after a word is removed. `holes`[c] (c = 1 .. N) is the
// lowest emptied cell of column c, 0 for none; `tiles`[k] the state of the tile
// that started in cell k; `home`[q] the centre of cell q. For each column from
// N down to 1 and each start row from the bottom up, a normal tile above the
// hole falls into it and the hole moves one row up. Moves are listed in that
// order; nothing refills from the top.
std::vector<FallMove> columnFall(int n, std::vector<int> holes, const std::vector<FallTile>& tiles,
                                 const std::vector<engine::Vec2>& home);

// --- Hints -----------------------------------------------------------------------

// Whether word j can take a hint: not found and not all its letters revealed.
bool wordTakesHint(bool found, int revealed, int length);
// The hint cursor after one hint: starting after `cursor` (1-based word index,
// 0 before the first hint) and wrapping from the last word to the first, the
// first word that can take a hint. 0 when no word can (the caller gives none).
int nextHintCursor(int cursor, const std::vector<bool>& found, const std::vector<int>& revealed,
                   const std::vector<int>& lengths);

// --- Praise ----------------------------------------------------------------------

// The praise word of a stored "Rendum_Word" value 1 .. 10, or nullptr outside.
const char* praiseWord(int value);
// The value stored after a completion: the value + 1 for 1..9, otherwise 1
// (after 10, and for any value no play stores).
int nextPraiseValue(int stored);

}  // namespace puzzle
