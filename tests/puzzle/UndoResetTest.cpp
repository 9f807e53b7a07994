// Undo and Reset on the real screen.

#include "PlayFixture.h"
#include "engine/Label.h"

namespace puzzletest {
namespace {

using State = play_area::TileState;

class UndoReset : public PlayFixture {
  protected:
    struct Snapshot {
        std::vector<engine::Vec2> positions;
        std::vector<int> cells;
    };
    Snapshot snapshot() const {
        Snapshot s;
        for (int k = 1; k <= screen->model.cell_count; ++k) {
            s.positions.push_back(screen->board.tiles[k].box->getPosition());
            s.cells.push_back(screen->board.tiles[k].currentCell);
        }
        return s;
    }
    void expectGrid(const Snapshot& expected) const {
        const Snapshot now = snapshot();
        for (size_t i = 0; i < now.cells.size(); ++i) {
            const int k = static_cast<int>(i) + 1;
            EXPECT_EQ(now.positions[i], expected.positions[i]) << "tile " << k;
            EXPECT_EQ(now.cells[i], expected.cells[i]) << "tile " << k;
            EXPECT_EQ(screen->board.tiles[k].state, State::Normal) << "tile " << k;
            EXPECT_EQ(screen->board.tiles[k].box->getOpacity(), 255) << "tile " << k;
        }
    }
    void undo() {
        tapBar(2);
        advance(1.0);
    }
    void reset() {
        tapBar(3);
        advance(4.0);
    }
};

// Grid 1/1/1:  F I S H / C D O G / B A R S / T I D S;  CAT = cells 5, 10, 13.

TEST_F(UndoReset, UndoAfterOneWordRestoresTheStartExactly) {
    open(1, 1, 1);
    const Snapshot start = snapshot();
    trace({5, 10, 13});
    advance(1.1);
    undo();
    expectGrid(start);
    for (int k : {5, 10, 13}) {
        EXPECT_FLOAT_EQ(screen->board.tiles[k].box->getScaleX(), 131.0f / 270.0f);
        EXPECT_FLOAT_EQ(screen->board.tiles[k].box->getScaleY(), 130.0f / 270.0f);
        EXPECT_EQ(screen->board.tiles[k].box->getLocalZOrder(), 1);
    }
    EXPECT_EQ(screen->board.found_word_count, 0);
    EXPECT_FALSE(screen->board.wordFound[0]);
    for (int m = 1; m <= 3; ++m) EXPECT_TRUE(boxEmpty(0, m));
    EXPECT_EQ(screen->hud.barButtons[2]->getOpacity(), 150);
    EXPECT_EQ(screen->hud.barLabels[2]->getOpacity(), 150);
    EXPECT_EQ(screen->board.undoRecords[1].word, -1);
    // Stored progress and the attempts stay.
    EXPECT_EQ(screen->board.attempt_count, 1);
    EXPECT_EQ(store().getIntegerForKey(recordKey(0)), 1);
    EXPECT_EQ(store().getIntegerForKey("Leaderboard_Word"), 1);
    // Undo is disabled again: a tap does nothing.
    tapBar(2);
    EXPECT_FALSE(screen->touch_lock);
}

TEST_F(UndoReset, TwoWordsUndoneTwiceRestoreTheStartAndFallAgain) {
    open(1, 1, 1);
    const Snapshot start = snapshot();
    trace({5, 10, 13});  // CAT
    advance(1.1);
    EXPECT_EQ(screen->board.tiles[2].currentCell, 6);  // I fell one row
    // After the fall: _ _ S H / _ I O G / F D R S / B I D S. DOGS = cells 10, 7, 8, 12.
    trace({10, 7, 8, 12});
    ASSERT_EQ(screen->board.found_word_count, 2);
    advance(1.1);
    EXPECT_EQ(screen->board.tiles[2].currentCell, 10);  // I fell again
    EXPECT_EQ(screen->board.tiles[4].currentCell, 12);  // H fell two rows
    undo();
    EXPECT_EQ(screen->board.found_word_count, 1);
    EXPECT_EQ(screen->board.tiles[2].currentCell, 6);
    EXPECT_EQ(screen->board.tiles[2].box->getPosition(), screen->board.homePositions[6]);
    EXPECT_EQ(screen->hud.barButtons[2]->getOpacity(), 255);
    EXPECT_TRUE(screen->board.wordFound[0]);
    EXPECT_FALSE(screen->board.wordFound[1]);
    undo();
    expectGrid(start);
    EXPECT_EQ(screen->hud.barButtons[2]->getOpacity(), 150);
    // The tiles fall correctly again.
    trace({5, 10, 13});
    advance(1.1);
    EXPECT_EQ(tileInCell(13), 9);
    EXPECT_EQ(tileInCell(9), 1);
    EXPECT_EQ(tileInCell(10), 6);
    EXPECT_EQ(tileInCell(6), 2);
    EXPECT_EQ(screen->board.attempt_count, 3);
}

TEST_F(UndoReset, HintedLettersSurviveUndoAndTheWordTakesHintsAgain) {
    open(1, 1, 1);
    tapBar(5);  // CAT's first letter
    advance(0.85);
    trace({5, 10, 13});
    advance(1.1);
    undo();
    EXPECT_TRUE(boxFilled(0, 1));
    EXPECT_EQ(wordBox(0, 1).box->getOpacity(), 200);
    EXPECT_TRUE(boxEmpty(0, 2));
    EXPECT_TRUE(boxEmpty(0, 3));
    EXPECT_EQ(screen->board.revealedLetters[0], 1);
    for (int i = 0; i < 4; ++i) {  // DOGS, BIRDS, FISH, then CAT again
        tapBar(5);
        advance(0.85);
    }
    EXPECT_EQ(screen->board.revealedLetters, (std::vector<int>{2, 1, 1, 1}));
    EXPECT_TRUE(boxFilled(0, 2));
}

TEST_F(UndoReset, ResetClearsEveryPerPlayState) {
    open(1, 1, 1);
    const Snapshot start = snapshot();
    tapBar(5);
    advance(0.85);
    trace({5, 10, 13});
    advance(1.1);
    trace({3, 4});  // "SH": a miss
    advance(0.6);
    ASSERT_EQ(screen->board.attempt_count, 2);
    reset();
    EXPECT_EQ(screen->board.attempt_count, 0);
    EXPECT_EQ(screen->board.found_word_count, 0);
    EXPECT_EQ(screen->board.hintCursor, 0);
    EXPECT_EQ(screen->board.revealedLetters, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(screen->board.wordFound, (std::vector<bool>{false, false, false, false}));
    for (int c : screen->board.columnHoles) EXPECT_EQ(c, 0);
    for (const auto& record : screen->board.undoRecords) {
        EXPECT_EQ(record.word, -1);
        EXPECT_TRUE(record.removed.empty());
    }
    expectGrid(start);
    for (int j = 0; j < 4; ++j)
        for (int m = 1; m <= static_cast<int>(screen->model.words[j].size()); ++m) {
            EXPECT_TRUE(boxEmpty(j, m)) << j << " " << m;
            EXPECT_EQ(wordBox(j, m).box->getOpacity(), 255);
        }
    EXPECT_EQ(screen->hud.barButtons[2]->getOpacity(), 150);
    EXPECT_EQ(screen->hud.barButtons[5]->getOpacity(), 255);
    EXPECT_GT(screen->board.neighbourhoodSize.width, 0.0f);
    // Saved progress and the balance are not taken back.
    EXPECT_EQ(store().getIntegerForKey(recordKey(0)), 1);
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 9);

    // A word found after the reset undoes only its own changes.
    trace({1, 2, 3, 4});  // FISH, the top row: nothing above it falls
    advance(1.1);
    EXPECT_EQ(screen->board.found_word_count, 1);
    undo();
    expectGrid(start);
}

}  // namespace
}  // namespace puzzletest
