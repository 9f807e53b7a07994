// The word check on the real screen: crush, fall, boxes, saved keys, misses,
// the anagram case, the praise typing and the lock around the fall.

#include "PlayFixture.h"
#include "engine/Label.h"
#include "game/Progress.h"
#include "ui/Layout.h"

namespace puzzletest {
namespace {

class WordCheck : public PlayFixture {};

using State = play_area::TileState;

// Grid 1/1/1:  F I S H / C D O G / B A R S / T I D S;  CAT = cells 5, 10, 13.

TEST_F(WordCheck, FoundWordIsCrushedAndTheColumnsFall) {
    open(1, 1, 1);
    trace({5, 10, 13});
    EXPECT_EQ(screen->board.found_word_count, 1);
    EXPECT_EQ(screen->board.attempt_count, 1);
    EXPECT_TRUE(screen->board.wordFound[0]);
    for (int k : {5, 10, 13}) {
        EXPECT_EQ(screen->board.tiles[k].state, State::Removed);
        EXPECT_EQ(screen->board.tiles[k].box->getLocalZOrder(), 10);
    }
    EXPECT_EQ(screen->getChildByTag(10001), nullptr);  // preview row gone
    EXPECT_EQ(screen->hud.barButtons[2]->getOpacity(), 255);
    EXPECT_EQ(store().getIntegerForKey(recordKey(0)), 1);
    EXPECT_EQ(store().getIntegerForKey("Leaderboard_Word"), 1);
    EXPECT_EQ(screen->board.columnHoles[1], 13);  // rows 1 and 3 of column 1 emptied
    EXPECT_EQ(screen->board.columnHoles[2], 10);

    advance(1.0);
    // Column 1 (rows 0..3: F C B T, C and T removed): B falls to row 3, F to row 2.
    EXPECT_EQ(tileInCell(13), 9);
    EXPECT_EQ(tileInCell(9), 1);
    EXPECT_EQ(tileInCell(5), 0);
    EXPECT_EQ(tileInCell(1), 0);
    // Column 2 (I D A I, A removed): I and D fall one row.
    EXPECT_EQ(tileInCell(10), 6);
    EXPECT_EQ(tileInCell(6), 2);
    EXPECT_EQ(tileInCell(2), 0);
    EXPECT_EQ(screen->board.tiles[9].box->getPosition(), screen->board.homePositions[13]);
    EXPECT_EQ(screen->board.tiles[1].box->getPosition(), screen->board.homePositions[9]);
    // The removed tiles lie below the visible area; CAT's boxes are filled.
    for (int k : {5, 10, 13}) EXPECT_EQ(screen->board.tiles[k].box->getPositionY(), -600.0f);
    for (int m = 1; m <= 3; ++m) EXPECT_TRUE(boxFilled(0, m));
    EXPECT_TRUE(boxEmpty(1, 1));
    EXPECT_FALSE(screen->touch_lock);
    // The record holds what the word changed.
    const auto& record = screen->board.undoRecords[1];
    EXPECT_EQ(record.word, 0);
    EXPECT_TRUE(record.removed[5] && record.removed[10] && record.removed[13]);
    EXPECT_TRUE(record.moved[1] && record.moved[9] && record.moved[2] && record.moved[6]);
    EXPECT_FALSE(record.moved[3]);
}

TEST_F(WordCheck, BackwardsTraceMissesAndCaseIsIgnored) {
    open(1, 1, 1);
    trace({13, 10, 5});  // T A C
    EXPECT_EQ(screen->board.found_word_count, 0);
    EXPECT_EQ(screen->board.attempt_count, 1);
    EXPECT_EQ(screen->board.tiles[5].state, State::Normal);
    EXPECT_EQ(store().getIntegerForKey(recordKey(0)), 0);

    open(1, 1, 5);  // letters "sunCARpen", words SUN, car, Pen
    trace({1, 2, 3});
    EXPECT_EQ(screen->board.found_word_count, 1);
    EXPECT_TRUE(screen->board.wordFound[0]);
    advance(1.1);
    trace({4, 5, 6});
    EXPECT_TRUE(screen->board.wordFound[1]);
}

TEST_F(WordCheck, LeaderboardCountsOnlyTheFirstFindOfAWord) {
    store().setIntegerForKey(game::puzzleRecordKey(1, 1, 1, 0), 1);  // CAT found in an earlier play
    store().setIntegerForKey("Leaderboard_Word", 7);
    open(1, 1, 1);
    trace({5, 10, 13});
    EXPECT_EQ(screen->board.found_word_count, 1);
    EXPECT_EQ(store().getIntegerForKey("Leaderboard_Word"), 7);
    EXPECT_EQ(screen->hud.barButtons[2]->getOpacity(), 255);  // Undo is enabled all the same
}

TEST_F(WordCheck, MissShakesTheFirstUnfoundWord) {
    open(1, 1, 1);
    const float catX = wordBox(0, 1).box->getPositionX();
    const float dogsX = wordBox(1, 1).box->getPositionX();
    trace({1, 2});  // "FI"
    advance(0.1);
    EXPECT_NEAR(wordBox(0, 1).box->getPositionX(), catX + 10.0f, 1e-3);
    EXPECT_EQ(wordBox(1, 1).box->getPositionX(), dogsX);
    advance(0.4);
    EXPECT_NEAR(wordBox(0, 1).box->getPositionX(), catX, 1e-3);

    trace({5, 10, 13});  // CAT found: now DOGS is the first unfound word
    advance(1.1);
    trace({3, 4});
    advance(0.1);
    EXPECT_NEAR(wordBox(1, 1).box->getPositionX(), dogsX + 10.0f, 1e-3);
    EXPECT_NEAR(wordBox(0, 1).box->getPositionX(), catX, 1e-3);
    EXPECT_EQ(screen->board.attempt_count, 3);
}

TEST_F(WordCheck, AnagramTraceCountsAgainAndSolvesThePuzzle) {
    open(1, 1, 2);  // C A T / A C D / T O G; words CAT, DOG
    trace({1, 2, 3});
    advance(1.1);
    trace({5, 4, 7});  // CAT again, from the second set of letters
    EXPECT_EQ(screen->board.found_word_count, 2);
    EXPECT_EQ(screen->board.attempt_count, 2);
    EXPECT_FALSE(screen->board.wordFound[1]);  // DOG never found, yet the puzzle is solved
    EXPECT_EQ(screen->action_int, 1);
    EXPECT_TRUE(screen->touch_lock);
    EXPECT_EQ(store().getIntegerForKey("Rendum_Word"), 2);
    EXPECT_EQ(screen->board.praiseText, "GOOD JOB!");

    // The bar and the back button no longer react, nor does the board.
    advance(1.05);
    EXPECT_FALSE(screen->touch_lock);
    touchDown(cellPoint(6));
    EXPECT_EQ(screen->board.firstCell, 0);
    touchUp(cellPoint(6));
    tapBar(3);
    tap(ui::viewPointTop(56, 1075));
    EXPECT_EQ(screen->action_int, 1);
    EXPECT_FALSE(screen->touch_lock);
    EXPECT_EQ(screen->board.found_word_count, 2);
}

TEST_F(WordCheck, PraiseIsTypedLetterByLetterThenTheCompletionRuns) {
    store().setIntegerForKey("Rendum_Word", 10);  // after PERFECT! the cycle restarts at COOL!
    open(1, 1, 4);                                // SUN / CAR / PEN
    for (auto cells : {std::initializer_list<int>{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}) {
        trace(cells);
        advance(1.1);
    }
    // The last find typed at once 0.5 s after it; 1.1 s later all five letters are there.
    EXPECT_EQ(store().getIntegerForKey("Rendum_Word"), 1);
    EXPECT_EQ(screen->board.praiseText, "COOL!");
    std::string typed;
    for (int i = 0; i < 5; ++i) {
        auto* label = dynamic_cast<engine::Label*>(screen->board.layer->getChildByTag(2000 + i));
        ASSERT_NE(label, nullptr) << i;
        typed += label->getString();
        EXPECT_EQ(label->getPositionY(), 580.0f);
    }
    EXPECT_EQ(typed, "COOL!");
    // Each letter stands 50 after the one before (all earlier ones shift 13 left per new letter).
    EXPECT_EQ(screen->board.layer->getChildByTag(2004)->getPositionX(),
              screen->board.layer->getChildByTag(2003)->getPositionX() + 50.0f);
    EXPECT_EQ(screen->board.layer->getChildByTag(2000)->getPositionX(), 255.0f - 5 * 13.0f);
}

TEST_F(WordCheck, PraiseTimeline) {
    open(1, 1, 4);
    trace({1, 2, 3});
    advance(1.1);
    trace({4, 5, 6});
    advance(1.1);
    trace({7, 8, 9});
    EXPECT_EQ(screen->board.praiseText, "GOOD JOB!");
    advance(0.52);  // first letter at 0.5 s
    ASSERT_NE(screen->board.layer->getChildByTag(2000), nullptr);
    EXPECT_EQ(screen->board.layer->getChildByTag(2000)->getPositionX(), 255.0f);
    EXPECT_EQ(screen->board.layer->getChildByTag(2001), nullptr);
    advance(0.05);
    ASSERT_NE(screen->board.layer->getChildByTag(2001), nullptr);
    EXPECT_EQ(screen->board.layer->getChildByTag(2000)->getPositionX(), 242.0f);
    EXPECT_EQ(screen->board.layer->getChildByTag(2001)->getPositionX(), 292.0f);
    // "GOOD JOB!": the space is 25 after the D.
    advance(0.2);
    EXPECT_EQ(screen->board.layer->getChildByTag(2004)->getPositionX(),
              screen->board.layer->getChildByTag(2003)->getPositionX() + 25.0f);
    advance(1.0);
    EXPECT_FALSE(screen->isScheduled("randum_Create"));
}

TEST_F(WordCheck, LockIsKeptUntilTheFallOfALongWord) {
    open(1, 1, 3, 5.0);  // 8 x 8
    // GRASSHOPPER: row 5 (cells 41..48), then up to 40, 39, 38.
    trace({41, 42, 43, 44, 45, 46, 47, 48, 40, 39, 38});
    ASSERT_EQ(screen->board.found_word_count, 1);
    advance(1.05);
    EXPECT_TRUE(screen->touch_lock);  // the fall runs at 1.1 s
    touchDown(cellPoint(9));
    EXPECT_EQ(screen->board.firstCell, 0);
    touchUp(cellPoint(9));
    advance(0.1);
    EXPECT_FALSE(screen->touch_lock);
    advance(0.5);
    // Column 1 lost row 5: rows 0..4 fell one row; column 8 lost rows 4 and 5.
    EXPECT_EQ(tileInCell(41), 33);
    EXPECT_EQ(tileInCell(9), 1);
    EXPECT_EQ(tileInCell(1), 0);
    EXPECT_EQ(tileInCell(48), 32);
    EXPECT_EQ(tileInCell(24), 8);
    EXPECT_EQ(tileInCell(16), 0);
    EXPECT_EQ(tileInCell(8), 0);
}

TEST_F(WordCheck, TileSpinningAwayCannotStartASelection) {
    open(1, 1, 3, 5.0);
    // BASKETBALL: the bottom row (57..64), then 56 and 55.
    trace({57, 58, 59, 60, 61, 62, 63, 64, 56, 55});
    advance(1.05);  // the lock is free, the last removed tile is still in flight
    ASSERT_FALSE(screen->touch_lock);
    // Tile 64 (removed last, in flight 0.9 .. 1.5 s): find a moment where it is
    // on screen and no tile in play covers its centre.
    auto coveredByPlay = [&](engine::Vec2 world) {
        const engine::Vec2 p = screen->board.layer->convertToNodeSpace(world);
        for (int k = 1; k <= 64; ++k)
            if (screen->board.tiles[k].state != State::Removed &&
                screen->board.tiles[k].box->getBoundingBox().containsPoint(p))
                return true;
        return false;
    };
    engine::Vec2 flying;
    bool clear = false;
    for (int frame = 0; frame < 27 && !clear; ++frame) {
        flying = tilePoint(64);
        clear = flying.y > 0.0f && !coveredByPlay(flying);
        if (!clear) step();
    }
    ASSERT_TRUE(clear);
    touchDown(flying);
    EXPECT_EQ(screen->board.tiles[64].state, State::Removed);
    EXPECT_EQ(screen->board.firstCell, 0);
    EXPECT_FALSE(screen->touch_lock);
    touchUp(flying);
}

}  // namespace
}  // namespace puzzletest
