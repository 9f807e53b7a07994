// The puzzle screen's build: tiles, word boxes, bar, star row and help button.

#include "PlayFixture.h"
#include "engine/Label.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "puzzle/PlayRules.h"
#include "ui/Layout.h"

namespace puzzletest {
namespace {

class Board : public PlayFixture {};

TEST_F(Board, LaysOutTilesAndWordRows) {
    open(1, 1, 1);
    ASSERT_EQ(screen->model.grid_side, 4);
    ASSERT_EQ(screen->model.cell_count, 16);
    // Tiles fill their cells: 524 / 4 / 270 wide, 520 / 4 / 270 high, at the cell centres.
    for (int k = 1; k <= 16; ++k) {
        const auto& tile = screen->board.tiles[k];
        EXPECT_EQ(tile.currentCell, k);
        EXPECT_EQ(tile.box->getPosition(), puzzle::cellHomePosition(k, 4, engine::Size(524, 520)));
        EXPECT_FLOAT_EQ(tile.box->getScaleX(), 131.0f / 270.0f);
        EXPECT_FLOAT_EQ(tile.box->getScaleY(), 130.0f / 270.0f);
        EXPECT_EQ(tile.box->getLocalZOrder(), 1);
        EXPECT_EQ(tile.letter->getTextureName(),
                  "alfabate_main_" + std::to_string(tile.letterChar - 'A' + 1) + ".png");
    }
    // Words of 3, 4, 5 and 4 letters in two rows: CAT + DOGS above BIRDS + FISH.
    ASSERT_EQ(screen->board.wordBoxes.size(), 4u);
    const float y0 = wordBox(0, 1).box->getPositionY();
    EXPECT_EQ(wordBox(1, 4).box->getPositionY(), y0);
    EXPECT_LT(wordBox(2, 1).box->getPositionY(), y0);
    EXPECT_EQ(wordBox(3, 1).box->getPositionY(), wordBox(2, 1).box->getPositionY());
    EXPECT_FLOAT_EQ(wordBox(0, 1).box->getScaleX(), 52.4f / 270.0f);
    for (int j = 0; j < 4; ++j)
        for (int m = 1; m <= static_cast<int>(screen->model.words[j].size()); ++m)
            EXPECT_TRUE(boxEmpty(j, m));
    // The hint counter shows the stored balance with two digits; Undo starts disabled.
    ASSERT_NE(screen->hud.hintCounter, nullptr);
    EXPECT_EQ(screen->hud.hintCounter->getString(), "(10)");
    EXPECT_EQ(screen->hud.barButtons[2]->getOpacity(), 150);
    EXPECT_EQ(screen->hud.barLabels[2]->getOpacity(), 150);
    EXPECT_EQ(screen->hud.barButtons[5]->getOpacity(), 255);
    EXPECT_FALSE(store().getBoolForKey("Is_Used_Help"));
}

TEST_F(Board, PopInTimelineAndLockDuringTheBuild) {
    open(1, 1, 3, 0.0);  // 8 x 8
    // Nothing is laid out before 1.0 s; taps wait for 1.5 s.
    EXPECT_EQ(screen->board.tiles[1].box->getScaleX(), 0.0f);
    EXPECT_TRUE(screen->touch_lock);
    advance(1.25);
    EXPECT_GT(screen->board.tiles[1].box->getScaleX(), 0.0f);
    EXPECT_EQ(screen->board.tiles[64].box->getScaleX(), 0.0f);  // waits (64 div 4) x 0.2 = 3.2 s
    advance(0.3);
    EXPECT_FALSE(screen->touch_lock);
    advance(3.0);  // 4.55 s: the last tile is in
    EXPECT_FLOAT_EQ(screen->board.tiles[64].box->getScaleX(), 65.5f / 270.0f);
    // The bar has risen into place.
    EXPECT_EQ(screen->hud.barButtons[5]->getPosition(), ui::viewPoint(555, 50));
}

TEST_F(Board, StarRowAndFirstButton) {
    struct Case {
        int L, S, P;
        int storedRating;
        int visibleStars;
        bool help;
    } cases[] = {
        {1, 1, 4, 0, 0, true},   // never completed: outlines only, Help
        {1, 1, 4, 2, 2, false},  // completed: its stars and Next
        {1, 1, 4, 4, 3, false},  // medal: three stars, the medal picture in the middle
        {3, 8, 20, 3, 3, true},  // the last puzzle keeps Help after completion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedRating);
        store().setIntegerForKey(game::puzzleRecordKey(c.L, c.S, c.P, 3 + 0 + 2), c.storedRating);
        open(c.L, c.S, c.P, 0.1);
        EXPECT_EQ(screen->storedRating, c.storedRating);
        EXPECT_EQ(screen->hud.starOutlines.size(), 3u);
        int visible = 0;
        for (auto* star : screen->hud.stars) visible += star->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, c.visibleStars);
        if (c.storedRating == 4) {
            EXPECT_EQ(screen->hud.stars[1]->getTextureName(), "play_Star_1.png");
            EXPECT_EQ(screen->hud.starOutlines[1]->getTextureName(), "play_Star_sadow_1.png");
        }
        EXPECT_EQ(screen->hud.barButtons[1]->getTag(), c.help ? 6 : 1);
        EXPECT_EQ(screen->hud.barButtons[1]->getTextureName(),
                  c.help ? "play_area_btn_6.png" : "play_area_btn_1.png");
        EXPECT_EQ(screen->hud.barLabels[1]->getString(), c.help ? "Help" : "Next");
    }
}

TEST_F(Board, TitleAndTopPanelOnTallAndWideScreens) {
    open(1, 1, 4, 0.1);
    EXPECT_EQ(screen->hud.titleLabel->getString(), "Learner 4");
    EXPECT_EQ(screen->hud.titleLabel->getPosition(), engine::Vec2(320, 1086));

    // A 1080 x 2340 phone: LD = 45; a pad: the top panel is not shifted.
    ViewResolutionSize = engine::Size(640.0f, 1386.6667f);
    LongdeviceScaleYDiff = 45.0f;
    GameLayerPositionY = 125.33f;
    open(1, 1, 4, 0.1);
    EXPECT_NEAR(screen->hud.titleLabel->getPositionY(), 1386.6667f / 1136.0f * 1086.0f - 45.0f, 1e-3);
    EXPECT_EQ(screen->board.layer->getPosition(), engine::Vec2(0.0f, 125.33f));
    bool foundTop = false;
    for (const auto& child : screen->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(child.get());
        if (s && s->getTextureName() == "LevelUPScreen.png") {
            foundTop = true;
            EXPECT_NEAR(s->getPositionY(), 1386.6667f / 1136.0f * 1076.0f - 45.0f, 1e-3);
        }
    }
    EXPECT_TRUE(foundTop);

    ViewResolutionSize = engine::Size(852.0f, 1136.0f);
    isPad = true;
    LongdeviceScaleYDiff = 0.0f;
    GameLayerPositionX = 106.0f;
    GameLayerPositionY = 0.0f;
    open(1, 1, 4, 0.1);
    bool foundPad = false;
    for (const auto& child : screen->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(child.get());
        if (s && s->getTextureName() == "IPADUPSERRN.png") {
            foundPad = true;
            EXPECT_EQ(s->getPosition(), engine::Vec2(852.0f / 640.0f * 320.0f, 1076.0f));
        }
    }
    EXPECT_TRUE(foundPad);
}

TEST_F(Board, LowerCaseLettersShowTheSameTiles) {
    open(1, 1, 5);  // "sunCARpen"
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(screen->board.tiles[k].letterNumber, std::string("SUNCARPEN")[k - 1] - 'A' + 1) << k;
}

}  // namespace
}  // namespace puzzletest

namespace puzzletest {
namespace {

class BoardInput : public PlayFixture {};

TEST_F(BoardInput, MissingPuzzleLogsOneLineAndLeavesAnEmptyBoard) {
    open(9, 9, 9, 2.0);
    EXPECT_TRUE(logged("no puzzle Level_9 / Sub_level_9 / sub_level_Sub_9"));
    EXPECT_EQ(screen->model.cell_count, 0);
    EXPECT_TRUE(screen->board.wordBoxes.empty());
    EXPECT_FALSE(screen->isSolved());
    touchDown(cellPoint(0));
    touchUp(cellPoint(0));
    tap(ui::viewPointTop(56, 1075));  // the way out still works
    EXPECT_EQ(screen->action_int, 3);
}

// A puzzle the player could not finish (a 1 x 1 board, a word not on the
// board) is not laid out: one line says so on the screen; Next (never Help,
// though the puzzle was never completed) and the way back keep working.
TEST_F(BoardInput, AnUnplayablePuzzleSaysSoInOneLineAndLetsThePlayerGoOn) {
    for (const int P : {6, 7}) {
        SCOPED_TRACE("puzzle 1/1/" + std::to_string(P));
        open(1, 1, P);
        ASSERT_NE(screen->hud.unplayableLine, nullptr);
        EXPECT_EQ(screen->hud.unplayableLine->getString(), "This puzzle cannot be played");
        EXPECT_TRUE(screen->hud.unplayableLine->isVisible());
        EXPECT_TRUE(logged("sub_level_Sub_" + std::to_string(P) + " cannot be played"));
        EXPECT_EQ(screen->model.cell_count, 0);
        EXPECT_EQ(screen->hud.barLabels[1]->getString(), "Next");

        tap(ui::viewPointTop(56, 1075));  // back
        EXPECT_EQ(screen->action_int, 3);
        advance(1.0);
        open(1, 1, P);
        tapBar(1);
        advance(1.5);
        auto* next = dynamic_cast<play_area*>(director().getRunningScene()->getChildren().front().get());
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, screen);
        EXPECT_EQ(Sub_level_sub_int, P + 1);
    }
    // A playable puzzle has no such line.
    open(1, 1, 4);
    EXPECT_EQ(screen->hud.unplayableLine, nullptr);
}

TEST_F(BoardInput, ElapsedSecondsCountFromOneAndAHalfSeconds) {
    open(1, 1, 4, 1.45);
    EXPECT_EQ(screen->elapsed_seconds, 0);
    advance(0.1);
    EXPECT_EQ(screen->elapsed_seconds, 1);
    advance(2.0);
    EXPECT_EQ(screen->elapsed_seconds, 3);
}

TEST_F(BoardInput, BackKeyClosesThePopupOnTopButNotTheCompletion) {
    open(1, 1, 4);
    issubPopupOpen = true;
    screen->action_int = 1;  // the completion panel
    director().dispatchKey(engine::KeyCode::Back, true);
    director().dispatchKey(engine::KeyCode::Back, false);
    EXPECT_FALSE(screen->isScheduled("Scale_Layer"));
    screen->action_int = 50;  // e.g. the help chooser: closed through the dispatcher 0.5 s later
    director().dispatchKey(engine::KeyCode::Back, true);
    director().dispatchKey(engine::KeyCode::Back, false);
    EXPECT_TRUE(screen->isScheduled("Scale_Layer"));
}

TEST_F(BoardInput, SmokeBurstOnTheCompletionPanel) {
    open(1, 1, 4);
    ASSERT_NE(screen->completion.layer, nullptr);
    const size_t before = screen->completion.layer->getChildrenCount();
    screen->partical_Create(engine::Vec2(195, 610));
    const size_t smoke = screen->completion.layer->getChildrenCount() - before;
    EXPECT_GE(smoke, 20u);
    EXPECT_LE(smoke, 30u);
    advance(0.1);
    EXPECT_NEAR(screen->completion.layer->getScaleY(), 0.94f, 1e-3);  // wobbling
    advance(0.5);
    EXPECT_EQ(screen->completion.layer->getChildrenCount(), before);  // each puff removed itself
}

}  // namespace
}  // namespace puzzletest
