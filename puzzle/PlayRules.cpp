/*
 * Works out puzzle play as functions on plain values, so the caller keeps the state and applies
 * the results. Word boxes are first grouped into rows, and the row count then decides their size
 * and place. The falling step and the hint step read the current board state and return moves or a
 * cursor. In the layout, fall and hint functions, empty or too short input gives an empty result
 * or 0 instead of an error.
 */
#include "puzzle/PlayRules.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace puzzle {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters because std::tolower is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

int findWord(std::string_view candidate, const std::vector<std::string>& words) {
    for (size_t j = 0; j < words.size(); ++j) {
        // If the list holds the same word twice, the lower index is returned.
        if (equalsIgnoreCase(candidate, words[j])) return static_cast<int>(j);
    }
    return -1;
}

std::vector<WordRow> wordBoxRows(const std::vector<int>& wordLengths, int perRow) {
    std::vector<WordRow> rows;
    const int count = static_cast<int>(wordLengths.size());
    for (int j = 0; j < count;) {
        WordRow row;
        row.firstWord = j;
        row.letterCount = wordLengths[j];
        // With lengths 4, 5, 3 and perRow 10, the first row takes 4 + 5 = 9 letters and the 3 gets
        // its own row. A word longer than perRow still gets a row, so j advances on each pass.
        if (j + 1 < count && wordLengths[j] + wordLengths[j + 1] <= perRow) {
            row.wordCount = 2;
            row.letterCount += wordLengths[j + 1];
        }
        j += row.wordCount;
        rows.push_back(row);
    }
    return rows;
}

WordBoxLayout layoutWordBoxes(const std::vector<int>& wordLengths, int perRow, float panelWidth,
                              engine::Size boxPicture) {
    WordBoxLayout layout;
    // Sized before the early return, so positions has an entry per word even when no box is placed
    // and scale stays 0.
    layout.positions.resize(wordLengths.size());
    const std::vector<WordRow> rows = wordBoxRows(wordLengths, perRow);
    if (rows.empty() || perRow <= 0 || boxPicture.width <= 0.0f || boxPicture.height <= 0.0f) return layout;

    const float rowCount = static_cast<float>(rows.size());
    // The tighter limit wins: perRow boxes across the panel, or all rows within 225 units of
    // height. With a 500 wide panel, perRow 10, two rows and a 100 x 100 picture, this is min(0.5,
    // 1.125) = 0.5.
    layout.scale = std::min((panelWidth / static_cast<float>(perRow)) / boxPicture.width,
                            (225.0f / rowCount) / boxPicture.height);
    const float bw = boxPicture.width * layout.scale;
    const float bh = boxPicture.height * layout.scale;
    const float gap = 10.0f / rowCount;

    for (size_t r = 0; r < rows.size(); ++r) {
        const WordRow& row = rows[r];
        const float n = static_cast<float>(row.letterCount);
        // Rows run downwards from the top one. Two rows with bh 50 and gap 5 get y = 222 + 55 - 25
        // = 252, then 197.
        const float y =
            222.0f + rowCount * (gap + bh) / 2.0f - bh / 2.0f - static_cast<float>(r) * (gap + bh);
        // Centre of the first box. Four letters with bw 40 start at 320 - 80 + 20 - 10 = 250 and
        // go on to 295, 340 and 385.
        float x = 320.0f - n * bw / 2.0f + bw / 2.0f - n * 5.0f / 2.0f;
        for (int w = 0; w < row.wordCount; ++w) {
            const int j = row.firstWord + w;
            if (w > 0) x += 20.0f;
            for (int m = 0; m < wordLengths[j]; ++m) {
                layout.positions[j].push_back(engine::Vec2(x, y));
                x += bw + 5.0f;
            }
        }
    }
    return layout;
}

// Row 0 gets the largest y because y grows upwards. On a 400 x 400 panel with n = 4, cell 6 is row
// 1, column 1 counted from 0, so its centre is (208, 590).
engine::Vec2 cellHomePosition(int k, int n, engine::Size panel) {
    const int row = (k - 1) / n;
    const int column = (k - 1) % n;
    const float nf = static_cast<float>(n);
    return engine::Vec2((static_cast<float>(column) + 0.5f) * panel.width / nf + 58.0f,
                        panel.height - (static_cast<float>(row) + 0.5f) * panel.height / nf + 340.0f);
}

int columnOfCell(int q, int n) {
    // The last column leaves remainder 0: with n = 4, cell 6 is in column 2 and cell 8 in column
    // 4.
    const int c = q % n;
    return c == 0 ? n : c;
}

std::vector<FallMove> columnFall(int n, std::vector<int> holes, const std::vector<FallTile>& tiles,
                                 const std::vector<engine::Vec2>& home) {
    std::vector<FallMove> moves;
    const int cells = n * n;
    if (static_cast<int>(holes.size()) < n + 1 || static_cast<int>(tiles.size()) < cells + 1 ||
        static_cast<int>(home.size()) < cells + 1)
        return moves;
    for (int c = n; c >= 1; --c) {
        // Works on the function's own copy of holes. With n = 3 and hole 7 in column 1, tile 4
        // moves to 7 and the hole becomes 4, then tile 1 moves to 4.
        int& h = holes[c];
        if (h <= 0) continue;
        for (int r = n - 1; r >= 0; --r) {
            // Filling the column's top cell takes h to 0 or below, which ends the column.
            if (h <= 0) break;
            // k is the cell where the tile started, not where it is now. A tile that has already
            // fallen below the hole still has a small k, so its actual position is compared as
            // well.
            const int k = c + r * n;
            // Tiles of one column share one x, so "above" is a comparison of y.
            if (k >= h || !tiles[k].normal || !(tiles[k].position.y > home[h].y)) continue;
            moves.push_back(FallMove{k, h});
            h -= n;
        }
    }
    return moves;
}

bool wordTakesHint(bool found, int revealed, int length) {
    return !found && revealed < length;
}

int nextHintCursor(int cursor, const std::vector<bool>& found, const std::vector<int>& revealed,
                   const std::vector<int>& lengths) {
    const int w = static_cast<int>(lengths.size());
    if (w == 0 || found.size() < lengths.size() || revealed.size() < lengths.size()) return 0;
    for (int tries = 0; tries < w; ++tries) {
        // With three words and cursor 2, the words tried are 3, 1 and 2. The current word comes
        // last, so it is chosen again only when no other can take a hint.
        cursor = (cursor >= w) ? 1 : cursor + 1;
        const int j = cursor - 1;
        if (wordTakesHint(found[j], revealed[j], lengths[j])) return cursor;
    }
    return 0;
}

namespace {
// The order is tied to the stored value, which is the index plus 1. The range check in praiseWord
// and the wrap in nextPraiseValue both rely on there being ten entries.
constexpr std::array<const char*, 10> kPraiseWords = {
    "COOL!",      "GOOD JOB!", "NICE WORK!", "FANTASTIC!", "WAY TO GO!",
    "THUMBS UP!", "SPLENDID!", "WELL DONE!", "AWESOME!",   "PERFECT!",
};
}  // namespace

const char* praiseWord(int value) {
    if (value < 1 || value > 10) return nullptr;
    return kPraiseWords[static_cast<size_t>(value - 1)];
}

int nextPraiseValue(int stored) {
    // A stored value outside 1..9 (10 included) starts the cycle over.
    return stored >= 1 && stored < 10 ? stored + 1 : 1;
}

}  // namespace puzzle
