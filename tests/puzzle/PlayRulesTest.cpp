// The rules of play that need no scene.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "puzzle/PlayRules.h"

using engine::Vec2;
using puzzle::FallMove;
using puzzle::FallTile;

namespace {

TEST(PlayRules, WordMatchingIsCaseBlindInTracedOrderAndFirstWins) {
    const std::vector<std::string> words = {"CAT", "dog", "TAC", "Dog"};
    struct Case {
        const char* candidate;
        int expected;
    } cases[] = {
        {"CAT", 0},  {"cat", 0}, {"DOG", 1},   {"dOg", 1},  // case ignored; the first equal word wins
        {"TAC", 2},                                         // a listed backwards spelling is its own word
        {"TCA", -1}, {"CA", -1}, {"CATS", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(puzzle::findWord(c.candidate, words), c.expected) << c.candidate;
    // Backwards does not match when only the forward word is listed.
    EXPECT_EQ(puzzle::findWord("TAC", {"CAT"}), -1);
}

TEST(PlayRules, WordBoxRowsTakeOneOrTwoWords) {
    struct Case {
        std::vector<int> lengths;
        int perRow;
        std::vector<std::pair<int, int>> rows;  // first word, word count
    } cases[] = {
        {{3, 4, 5, 4}, 10, {{0, 2}, {2, 2}}},  // 7 and 9 letters
        {{6, 5}, 10, {{0, 1}, {1, 1}}},        // 11 letters do not fit
        {{5, 5}, 10, {{0, 2}}},                // exactly the capacity fits
        {{2, 2, 2}, 4, {{0, 2}, {2, 1}}},
        {{3, 3, 3}, 9, {{0, 2}, {2, 1}}},  // never three words in a row
        {{7}, 10, {{0, 1}}},
        {{}, 10, {}},
    };
    for (const Case& c : cases) {
        const auto rows = puzzle::wordBoxRows(c.lengths, c.perRow);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].firstWord, c.rows[r].first);
            EXPECT_EQ(rows[r].wordCount, c.rows[r].second);
        }
    }
}

TEST(PlayRules, WordBoxLayoutOfTwoRows) {
    // Four words of 3, 4, 5 and 4 letters on a 4 x 4 grid (capacity 10) in a
    // 524 wide panel with 270 x 270 boxes.
    const auto layout = puzzle::layoutWordBoxes({3, 4, 5, 4}, 10, 524.0f, engine::Size(270.0f, 270.0f));
    EXPECT_FLOAT_EQ(layout.scale, 52.4f / 270.0f);
    const float bw = 52.4f, gap = 5.0f;
    const float y0 = 222.0f + 2.0f * (gap + bw) / 2.0f - bw / 2.0f;
    // Row 0: CAT and DOGS, 7 letters; DOGS starts 20 further right.
    const float x0 = 320.0f - 7.0f * bw / 2.0f + bw / 2.0f - 7.0f * 5.0f / 2.0f;
    EXPECT_NEAR(layout.positions[0][0].x, x0, 1e-3);
    EXPECT_NEAR(layout.positions[0][0].y, y0, 1e-3);
    EXPECT_NEAR(layout.positions[0][2].x, x0 + 2.0f * (bw + 5.0f), 1e-3);
    EXPECT_NEAR(layout.positions[1][0].x, x0 + 3.0f * (bw + 5.0f) + 20.0f, 1e-3);
    EXPECT_NEAR(layout.positions[1][0].y, y0, 1e-3);
    // Row 1: BIRDS and FISH, 9 letters, one row lower.
    const float x1 = 320.0f - 9.0f * bw / 2.0f + bw / 2.0f - 9.0f * 5.0f / 2.0f;
    EXPECT_NEAR(layout.positions[2][0].x, x1, 1e-3);
    EXPECT_NEAR(layout.positions[2][0].y, y0 - (gap + bw), 1e-3);
    EXPECT_NEAR(layout.positions[3][3].x, x1 + 8.0f * (bw + 5.0f) + 20.0f, 1e-3);
    // The height limit wins with many rows: 5 rows of 225 / 5 units.
    const auto tall = puzzle::layoutWordBoxes({4, 4, 4, 4, 4}, 4, 524.0f, engine::Size(270.0f, 270.0f));
    EXPECT_FLOAT_EQ(tall.scale, 45.0f / 270.0f);
}

TEST(PlayRules, CellCentresAndColumns) {
    const engine::Size panel(524.0f, 520.0f);
    EXPECT_EQ(puzzle::cellHomePosition(1, 4, panel), Vec2(123.5f, 795.0f));
    EXPECT_EQ(puzzle::cellHomePosition(16, 4, panel), Vec2(516.5f, 405.0f));
    EXPECT_EQ(puzzle::cellHomePosition(4, 2, panel), Vec2(58.0f + 393.0f, 340.0f + 130.0f));
    const int n = 4;
    const int cells[] = {1, 4, 5, 8, 16};
    const int columns[] = {1, 4, 1, 4, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(puzzle::columnOfCell(cells[i], n), columns[i]);
}

// A 4 x 4 grid at rest: every tile in its start cell.
struct Grid {
    std::vector<FallTile> tiles = std::vector<FallTile>(17);
    std::vector<Vec2> home = std::vector<Vec2>(17);
    Grid() {
        for (int k = 1; k <= 16; ++k) {
            home[k] = puzzle::cellHomePosition(k, 4, engine::Size(524.0f, 520.0f));
            tiles[k] = FallTile{true, home[k]};
        }
    }
    void remove(int k) { tiles[k].normal = false; }
};

TEST(PlayRules, ColumnFallCompactsEachColumnDownwards) {
    // Rows 1 and 3 of column 1 (tiles 5 and 13) and row 2 of column 2 (tile 10)
    // removed: row 2 falls to row 3 and row 0 to row 2 in column 1; rows 0
    // and 1 fall one row in column 2. Columns are handled from the right.
    Grid g;
    g.remove(5);
    g.remove(13);
    g.remove(10);
    std::vector<int> holes = {0, 13, 10, 0, 0};
    const auto moves = puzzle::columnFall(4, holes, g.tiles, g.home);
    const std::vector<FallMove> expected = {{6, 10}, {2, 6}, {9, 13}, {1, 9}};
    EXPECT_EQ(moves, expected);

    // No hole: nothing falls. A selected tile above the hole stays.
    EXPECT_TRUE(puzzle::columnFall(4, {0, 0, 0, 0, 0}, g.tiles, g.home).empty());
    Grid h;
    h.remove(13);
    h.remove(9);  // e.g. still selected
    const std::vector<FallMove> skip = {{5, 13}, {1, 9}};
    EXPECT_EQ(puzzle::columnFall(4, {0, 13, 0, 0, 0}, h.tiles, h.home), skip);
    // A tile that is not above the hole's home (it already lies lower) does not move.
    Grid low;
    low.remove(13);
    low.tiles[9].position = low.home[13];
    const std::vector<FallMove> none = {{5, 13}, {1, 9}};
    EXPECT_EQ(puzzle::columnFall(4, {0, 13, 0, 0, 0}, low.tiles, low.home), none);
}

TEST(PlayRules, HintCursorCyclesAndSkips) {
    const std::vector<int> lengths = {3, 3, 3};
    struct Case {
        int cursor;
        std::vector<bool> found;
        std::vector<int> revealed;
        int expected;
    } cases[] = {
        {0, {false, false, false}, {0, 0, 0}, 1}, {1, {false, false, false}, {1, 0, 0}, 2},
        {3, {false, false, false}, {1, 1, 1}, 1},  // wraps after the last word
        {1, {false, true, false}, {1, 0, 0}, 3},   // a found word is skipped
        {3, {false, false, false}, {3, 1, 1}, 2},  // a fully revealed word is skipped
        {2, {true, false, true}, {0, 1, 0}, 2},    // the only candidate, again
        {1, {true, true, false}, {0, 0, 3}, 0},    // nothing can take a hint
    };
    for (const Case& c : cases)
        EXPECT_EQ(puzzle::nextHintCursor(c.cursor, c.found, c.revealed, lengths), c.expected) << c.cursor;
}

TEST(PlayRules, PraiseWordsCycle) {
    EXPECT_STREQ(puzzle::praiseWord(1), "COOL!");
    EXPECT_STREQ(puzzle::praiseWord(2), "GOOD JOB!");
    EXPECT_STREQ(puzzle::praiseWord(10), "PERFECT!");
    EXPECT_EQ(puzzle::praiseWord(0), nullptr);
    EXPECT_EQ(puzzle::praiseWord(11), nullptr);
    EXPECT_EQ(puzzle::nextPraiseValue(1), 2);   // a fresh installation types GOOD JOB! first
    EXPECT_EQ(puzzle::nextPraiseValue(10), 1);  // after PERFECT! the cycle restarts at COOL!
    // A saved value no play writes starts the cycle over (INT_MAX + 1 overflowed).
    for (const int stored : {0, -3, 11, INT_MAX, INT_MIN})
        EXPECT_EQ(puzzle::nextPraiseValue(stored), 1) << stored;
}

}  // namespace
