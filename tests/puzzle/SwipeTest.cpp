// Swipe selection on the real screen: start, extend to neighbours, step back,
// submit, the preview row, and the routing of touches.

#include "PlayFixture.h"
#include "game/Globals.h"
#include "ui/Layout.h"

namespace puzzletest {
namespace {

class Swipe : public PlayFixture {};

// Grid 1/1/1 (4 x 4):  F I S H / C D O G / B A R S / T I D S

TEST_F(Swipe, PressWithoutMovingSubmitsOneLetter) {
    open(1, 1, 1);
    touchDown(cellPoint(6));
    EXPECT_TRUE(screen->touch_lock);
    EXPECT_EQ(screen->board.firstCell, 6);
    EXPECT_EQ(screen->board.tiles[6].state, play_area::TileState::Selected);
    EXPECT_EQ(screen->board.tiles[6].box->getOpacity(), 150);
    EXPECT_NE(screen->getChildByTag(10001), nullptr);
    touchUp(cellPoint(6));
    // "D" is no word: a miss, counted as an attempt; the lock goes 0.5 s later.
    EXPECT_EQ(screen->board.attempt_count, 1);
    EXPECT_EQ(screen->board.firstCell, 0);
    EXPECT_EQ(screen->board.tiles[6].state, play_area::TileState::Normal);
    EXPECT_EQ(screen->board.tiles[6].box->getOpacity(), 255);
    EXPECT_EQ(screen->getChildByTag(10001), nullptr);
    EXPECT_TRUE(screen->touch_lock);
    advance(0.5);
    EXPECT_FALSE(screen->touch_lock);
}

TEST_F(Swipe, OnlyTheEightNeighboursExtend) {
    open(1, 1, 1);
    // From cell 6 (row 1, column 1): cells at Chebyshev distance 1 extend, others do not.
    for (int target = 1; target <= 16; ++target) {
        if (target == 6) continue;
        const int dr = std::abs((target - 1) / 4 - 1), dc = std::abs((target - 1) % 4 - 1);
        const bool neighbour = std::max(dr, dc) == 1;
        touchDown(cellPoint(6));
        touchMove(cellPoint(target));
        EXPECT_EQ(screen->board.pathLength, neighbour ? 1 : 0) << target;
        EXPECT_EQ(screen->board.lastCell, neighbour ? target : 6) << target;
        touchUp(cellPoint(target));
        advance(0.6);
    }
}

TEST_F(Swipe, FarTileIsReachedThroughANeighbour) {
    open(1, 1, 1);
    touchDown(cellPoint(1));
    touchMove(cellPoint(3));  // two cells away: nothing
    EXPECT_EQ(screen->board.pathLength, 0);
    touchMove(cellPoint(2));
    touchMove(cellPoint(3));
    EXPECT_EQ(screen->board.pathLength, 2);
    EXPECT_EQ(std::string(screen->board.tracedLetters.begin(), screen->board.tracedLetters.end()), "FIS");
    EXPECT_EQ(screen->board.previewCount, 3);
}

TEST_F(Swipe, SteppingBackShrinksByOneAndEarlierTilesAreIgnored) {
    open(1, 1, 1);
    touchDown(cellPoint(1));
    touchMove(cellPoint(2));
    touchMove(cellPoint(6));
    touchMove(cellPoint(5));
    ASSERT_EQ(screen->board.pathLength, 3);  // F I D C
    // Onto tile 1: in the selection but not the previous one: nothing.
    touchMove(cellPoint(1));
    EXPECT_EQ(screen->board.pathLength, 3);
    EXPECT_EQ(screen->board.lastCell, 5);
    // Back onto 6 (the previous tile): 5 leaves the selection.
    touchMove(cellPoint(6));
    EXPECT_EQ(screen->board.pathLength, 2);
    EXPECT_EQ(screen->board.lastCell, 6);
    EXPECT_EQ(screen->board.tiles[5].state, play_area::TileState::Normal);
    EXPECT_EQ(screen->board.tiles[5].box->getOpacity(), 255);
    EXPECT_EQ(screen->board.previewCount, 3);
    EXPECT_EQ(screen->getChildByTag(10004), nullptr);
    EXPECT_EQ(std::string(screen->board.tracedLetters.begin(), screen->board.tracedLetters.end()), "FID");
    // Back to the first tile, but never below it.
    touchMove(cellPoint(2));
    touchMove(cellPoint(1));
    EXPECT_EQ(screen->board.pathLength, 0);
    touchMove(cellPoint(2));  // forward again
    EXPECT_EQ(screen->board.pathLength, 1);
}

TEST_F(Swipe, NearTestFollowsTheGridSize) {
    // The finger must come within 100 div N design units of a tile's centre:
    // 33 on a 3 x 3 grid, 12 on an 8 x 8 grid.
    struct Case {
        int P;
        int n;
        float reach;
    } cases[] = {{4, 3, 33.0f}, {3, 8, 12.0f}};
    for (const Case& c : cases) {
        open(1, 1, c.P);
        for (float off : {c.reach - 0.5f, c.reach + 0.5f}) {
            touchDown(cellPoint(1));
            touchMove(cellPoint(2) - engine::Vec2(off, 0.0f));
            EXPECT_EQ(screen->board.pathLength, off <= c.reach ? 1 : 0) << c.n << " " << off;
            touchUp(cellPoint(2));
            advance(0.6);
        }
    }
}

TEST_F(Swipe, PreviewRowPlacesLetters) {
    open(1, 1, 1);
    touchDown(cellPoint(1));
    engine::Node* first = screen->getChildByTag(10001);
    ASSERT_NE(first, nullptr);
    // 250 + 270 / 6 = 295 at y 905; scaled to a tenth of the panel.
    EXPECT_EQ(first->getPosition(), engine::Vec2(295.0f, 905.0f));
    EXPECT_FLOAT_EQ(first->getScaleX(), 52.4f / 270.0f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 52.0f / 270.0f);
    touchMove(cellPoint(2));
    EXPECT_EQ(first->getPositionX(), 287.0f);  // integer part of 295 - 7.5
    EXPECT_EQ(screen->getChildByTag(10002)->getPositionX(), 332.0f);
    EXPECT_EQ(screen->board.previewX, 332);
    EXPECT_FLOAT_EQ(screen->board.letterSpacing, 45.0f);
}

TEST_F(Swipe, TouchesIgnoredUnderShopPopupAndAfterTheLastWord) {
    open(1, 1, 1);
    Shop_open = true;
    touchDown(cellPoint(6));
    EXPECT_EQ(screen->board.firstCell, 0);
    touchUp(cellPoint(6));
    Shop_open = false;

    issubPopupOpen = true;
    touchDown(cellPoint(6));
    EXPECT_EQ(screen->board.firstCell, 0);
    EXPECT_FALSE(screen->touch_lock);
    touchUp(cellPoint(6));
    issubPopupOpen = false;

    // A second finger does not take over the selection.
    director().dispatchTouches(engine::TouchPhase::Began,
                               {engine::Touch{0, cellPoint(6), cellPoint(6), cellPoint(6)}});
    director().dispatchTouches(engine::TouchPhase::Began,
                               {engine::Touch{1, cellPoint(1), cellPoint(1), cellPoint(1)}});
    director().dispatchTouches(engine::TouchPhase::Moved,
                               {engine::Touch{1, cellPoint(2), cellPoint(1), cellPoint(1)}});
    EXPECT_EQ(screen->board.firstCell, 6);
    EXPECT_EQ(screen->board.pathLength, 0);
    director().dispatchTouches(engine::TouchPhase::Ended,
                               {engine::Touch{1, cellPoint(2), cellPoint(1), cellPoint(2)}});
    EXPECT_EQ(screen->board.firstCell, 6);
    director().dispatchTouches(engine::TouchPhase::Ended,
                               {engine::Touch{0, cellPoint(6), cellPoint(6), cellPoint(6)}});
    EXPECT_EQ(screen->board.firstCell, 0);
    EXPECT_EQ(screen->board.attempt_count, 1);
}

TEST_F(Swipe, ButtonTapPressesLocksAndDelays) {
    open(1, 1, 1);
    tapBar(3);  // Reset
    EXPECT_TRUE(screen->touch_lock);
    EXPECT_EQ(screen->action_int, 30);
    advance(0.1);
    EXPECT_NEAR(screen->hud.barButtons[3]->getScaleX(), 0.9f, 1e-3);
    EXPECT_NEAR(screen->hud.barButtons[3]->getScaleY(), 1.0f, 1e-3);
    advance(0.1);
    EXPECT_NEAR(screen->hud.barButtons[3]->getScaleY(), 0.9f, 1e-3);
    advance(0.1);
    EXPECT_NEAR(screen->hud.barButtons[3]->getScaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(screen->hud.barButtons[3]->getScaleY(), 1.0f, 1e-3);
    // A second tap while locked does nothing.
    tapBar(1);
    EXPECT_EQ(screen->action_int, 30);
    advance(0.5);
    EXPECT_FALSE(screen->touch_lock);
    // A disabled button (Undo at 150) does not react.
    tapBar(2);
    EXPECT_FALSE(screen->touch_lock);
    EXPECT_EQ(screen->action_int, 30);
    // Help (button 1 of a never-completed puzzle) and the words button set their codes.
    tapBar(1);
    EXPECT_EQ(screen->action_int, 50);
    advance(0.8);
    EXPECT_TRUE(issubPopupOpen);  // the help chooser covers the bar: close it first
    tap(screen->popups.chooserClose->getParent()->convertToWorldSpace(
        screen->popups.chooserClose->getPosition()));
    advance(1.3);
    EXPECT_FALSE(issubPopupOpen);
    tapBar(7);
    EXPECT_EQ(screen->action_int, 2);
}

TEST_F(Swipe, BackButtonSetsItsCode) {
    open(1, 1, 1);
    tap(ui::viewPointTop(56, 1075));
    EXPECT_TRUE(screen->touch_lock);
    EXPECT_EQ(screen->action_int, 3);
    EXPECT_TRUE(screen->isScheduled("Scale_Layer"));
}

}  // namespace
}  // namespace puzzletest
