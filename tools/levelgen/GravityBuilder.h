#pragma once
// Builds a letter grid that is solved under gravity: removing the words in
// solve order, each traced as a simple path of neighbouring tiles on the board
// as it stands, with the tiles above a removed one falling straight down in
// its column, clears the board.
//
// It works backwards from the empty board: the words are inserted in reverse
// solve order, each insertion pushing the tiles above its cells upwards in
// their columns, so that removing the word again (with gravity) gives back the
// board before it was inserted.

#include <string>
#include <vector>

#include "tools/levelgen/Random.h"

namespace levelgen {

// Returns the n x n letters row by row from the top, or "" when no placement
// was found within `nodeBudget` search steps. The word lengths must add up to
// n x n.
std::string buildGravityGrid(const std::vector<std::string>& solveOrder, int n, Rng& rng, int nodeBudget);

}  // namespace levelgen
