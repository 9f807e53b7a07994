#pragma once
// Reading the board as it now stands: which tiles spell a word.

#include <cstddef>
#include <string>
#include <vector>

class play_area;

namespace puzzle {

// The paths of tiles (by index) over neighbouring cells that spell `word` on
// the screen's board as it now stands (removed tiles leave holes), the first
// `most` of them in the order of their cells.
std::vector<std::vector<int>> boardPaths(const play_area& screen, const std::string& word, size_t most = 256);

}  // namespace puzzle
