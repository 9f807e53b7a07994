/*
 * Finds a word on a square grid by depth-first search: boardPaths maps each cell to the tile
 * standing on it, then starts from each cell in turn and steps to neighbours while the letters
 * match.
 */
#include "puzzle/BoardPaths.h"

#include <cctype>
#include <functional>

#include "puzzle/play_area.h"

namespace puzzle {

std::vector<std::vector<int>> boardPaths(const play_area& screen, const std::string& word, size_t most) {
    if (word.empty()) return {};
    const int n = screen.model.grid_side;
    // Cells and tiles both count from 1, so slot 0 goes unused; a cell left at 0 is a hole, and
    // letterAt reads it as '\0', which matches no letter.
    std::vector<int> tileAt(static_cast<size_t>(n * n + 1), 0);
    for (int k = 1; k <= n * n; ++k) {
        const auto& tile = screen.board.tiles[static_cast<size_t>(k)];
        if (tile.state != play_area::TileState::Removed) tileAt[static_cast<size_t>(tile.currentCell)] = k;
    }
    auto letterAt = [&](int cell) {
        const int k = tileAt[static_cast<size_t>(cell)];
        return k == 0
                   ? '\0'
                   : static_cast<char>(std::toupper(screen.board.tiles[static_cast<size_t>(k)].letterChar));
    };
    std::vector<std::vector<int>> paths;
    std::vector<int> cells;
    std::function<void(int)> extend = [&](int cell) {
        if (paths.size() >= most) return;
        if (letterAt(cell) != std::toupper(static_cast<unsigned char>(word[cells.size()]))) return;
        for (int used : cells)
            if (used == cell) return;
        cells.push_back(cell);
        if (cells.size() == word.size()) {
            std::vector<int> tiles;
            for (int c : cells) tiles.push_back(tileAt[static_cast<size_t>(c)]);
            paths.push_back(tiles);
        } else {
            // Back to 0-based coordinates: with n = 4, cell 6 is row 1, column 1. Without the
            // bounds check below, a step right from column 3 would wrap into the next row.
            const int row = (cell - 1) / n, col = (cell - 1) % n;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr, c = col + dc;
                    if ((dr != 0 || dc != 0) && r >= 0 && r < n && c >= 0 && c < n) extend(r * n + c + 1);
                }
        }
        cells.pop_back();
    };
    for (int start = 1; start <= n * n; ++start) extend(start);
    return paths;
}

}  // namespace puzzle
