#pragma once
// Whether level data can be played: the checks behind the puzzle screen's
// "cannot be played" line and `quillimar --check-level-file`.
//
// A puzzle can be played when its "Name" is a square board of 4 to 64
// letters A-Z (either case), its "Main_name" lists 1 to 10 words of letters
// that fit the board, and the words can all be found in some order, each
// traced (neighbours, diagonals included, each tile once) on the board as the
// words before it left it, the tiles above a found word falling into its gaps.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Plist.h"

namespace puzzle {

// The problems of one puzzle, each one short sentence ("the board has 5
// letters; it needs 4, 9, 16, 25, 36, 49 or 64"); empty when it can be played.
// The search for an order of the words stops after `searchBudget` boards;
// a puzzle whose search runs out is taken as playable.
std::vector<std::string> puzzleProblems(const std::string& name, const std::string& mainName,
                                        const std::string& hideString, int searchBudget = 200000);

// The words in an order in which each can be traced on the board the earlier
// ones left; empty when there is none (or the search ran out of budget, then
// *exhausted is set).
std::vector<std::string> solveOrder(const std::string& name, const std::vector<std::string>& words,
                                    int searchBudget, bool* exhausted = nullptr);

// Whether `words` can still all be found, in some order, on the board that
// `name` has become once the tiles of `removed` are gone (bit t = tile t,
// 0-based, row by row from the top) and the others have fallen. Unknown when
// the search ran out of `searchBudget` boards or had to leave out some of the
// many ways to trace a word, so that a "No" is always certain.
enum class Clearable { Yes, No, Unknown };
Clearable clearableFrom(const std::string& name, const std::vector<std::string>& words, uint64_t removed,
                        int searchBudget);

// Every problem of a level data tree, one line each: where it is
// ("Level_1/Sub_level_2/sub_level_Sub_3") and what. The five packages of eight
// sub-packages of twenty puzzles are expected; a missing one is a problem.
std::vector<std::string> levelDataProblems(const engine::PlistValue& root);

}  // namespace puzzle
