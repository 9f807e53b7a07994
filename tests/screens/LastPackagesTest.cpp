// Packages 4 ("Extreme") and 5 ("Variety") have no button on the home screen.
// These are the ways a player gets there: Play once Hard is complete, and the
// package panel after Extreme's last sub-package; and back out again.

#include <gtest/gtest.h>

#include "ListsFixture.h"
#include "app/Loading_Screen.h"
#include "engine/KeyValueStore.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "puzzle/play_area.h"

namespace screentest {
namespace {

class LastPackages : public ListsFixture {
  protected:
    void SetUp() override {
        ListsFixture::SetUp();
        // The help pages of the very first puzzle were seen long ago.
        engine::KeyValueStore::getInstance().setBoolForKey("Fist_time_User", true);
        for (int L = 1; L <= 3; ++L) setInt(game::levelInfoKey(L), 9);  // Easy, Normal, Hard complete
    }

    play_area* playFromHome() {
        Main_Screen* home = openHome();
        tapNode(home->playButton());
        advance(0.6 + 1.0);
        return runningScreen<play_area>();
    }

    // Solves the puzzle, waits for the pushed loading screen and for the panel.
    void solveToThePanel(play_area* screen) {
        solve(screen);
        advance(3.5 + 2.0);
        ASSERT_EQ(runningScreen<play_area>(), screen);
    }
};

TEST_F(LastPackages, PlayAfterHardGoesToExtremeAndBackLeadsToItsPackageScreen) {
    play_area* puzzle = playFromHome();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(lavel_int, 4);
    EXPECT_EQ(sub_level_int, 1);
    EXPECT_EQ(Sub_level_sub_int, 1);

    pressBack();
    advance(0.6);  // the fade
    auto* list = runningScreen<sub_level_Screen>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->shownState(1), sub_level_Screen::RowState::Open);

    pressBack();
    advance(0.6 + 3.1);
    auto* package = runningScreen<level_Screen>();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->title()->getString(), "Extreme");
    EXPECT_EQ(package->lockLayer(), nullptr);
    EXPECT_EQ(getInt(game::levelInfoKey(4)), 1);  // the first visit opened its first sub-package
    EXPECT_FALSE(package->isRowLocked(1));
    EXPECT_TRUE(package->isRowLocked(2));

    // Its row leads to its puzzles again, and its back button home.
    tapNode(package->row(1));
    advance(0.5 + 0.6);  // the tap's delay and the fade
    ASSERT_NE(runningScreen<sub_level_Screen>(), nullptr);
    pressBack();
    advance(0.6 + 3.1);
    package = runningScreen<level_Screen>();
    ASSERT_NE(package, nullptr);
    tapNode(package->backButton());
    advance(0.6);
    EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
}

TEST_F(LastPackages, ExtremesLastPuzzleLeadsToVarietyByThePackagePanel) {
    setInt(game::levelInfoKey(4), 8);
    setInt(game::unlockedPuzzleKey(4, 8), 20);
    play_area* puzzle = playFromHome();
    ASSERT_NE(puzzle, nullptr);
    ASSERT_EQ(Sub_level_sub_int, 20);
    solveToThePanel(puzzle);
    EXPECT_EQ(lavel_int, 5);  // moved on past Extreme
    EXPECT_EQ(sub_level_int, 1);
    EXPECT_EQ(getInt(game::levelInfoKey(4)), 9);

    tapNode(puzzle->completion.buttons[4]);  // next: the package panel
    advance(1.0);
    ASSERT_NE(puzzle->packagePanel.close, nullptr);
    tapNode(puzzle->packagePanel.close);
    advance(0.6 + 3.1);
    auto* package = runningScreen<level_Screen>();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->title()->getString(), "Variety");
    EXPECT_EQ(package->lockLayer(), nullptr);
    EXPECT_EQ(getInt(game::levelInfoKey(5)), 1);

    tapNode(package->row(1));
    advance(0.5 + 0.6);
    auto* list = runningScreen<sub_level_Screen>();
    ASSERT_NE(list, nullptr);
    tapNode(list->row(1));
    advance(0.6);
    EXPECT_NE(runningScreen<play_area>(), nullptr);
    EXPECT_EQ(lavel_int, 5);
    EXPECT_EQ(sub_level_int, 1);
    EXPECT_EQ(Sub_level_sub_int, 1);
}

TEST_F(LastPackages, ThePanelsNextStartsVarietysFirstPuzzle) {
    setInt(game::levelInfoKey(4), 8);
    setInt(game::unlockedPuzzleKey(4, 8), 20);
    play_area* puzzle = playFromHome();
    ASSERT_NE(puzzle, nullptr);
    solveToThePanel(puzzle);
    tapNode(puzzle->completion.buttons[4]);
    advance(1.0);
    ASSERT_NE(puzzle->packagePanel.next, nullptr);
    tapNode(puzzle->packagePanel.next);
    advance(0.5 + 0.6);
    auto* first = runningScreen<play_area>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, puzzle);
    EXPECT_EQ(lavel_int, 5);
    EXPECT_EQ(Sub_level_sub_int, 1);
}

TEST_F(LastPackages, PlayAfterExtremeReplaysItsLastPuzzleWhichLeadsOnToVariety) {
    setInt(game::levelInfoKey(4), 9);
    setInt(game::unlockedPuzzleKey(4, 8), 21);
    setInt(game::subPackagePanelKey(4, 8), 1);                          // its panel was shown before
    setInt(game::puzzleRecordKey(4, 8, 20, game::kWordCountIndex), 3);  // and the puzzle solved
    setInt(game::puzzleRecordKey(4, 8, 20, 3 + 2), 2);
    play_area* puzzle = playFromHome();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(lavel_int, 4);
    EXPECT_EQ(sub_level_int, 8);
    EXPECT_EQ(Sub_level_sub_int, 20);
    solveToThePanel(puzzle);
    tapNode(puzzle->completion.buttons[4]);  // the panel's repeat form moves on
    advance(1.0);
    EXPECT_EQ(lavel_int, 5);
    EXPECT_EQ(sub_level_int, 1);
    tapNode(puzzle->packagePanel.close);
    advance(0.6 + 3.1);
    auto* package = runningScreen<level_Screen>();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->title()->getString(), "Variety");
}

// Hard's last puzzle leads back to Easy, not on to Extreme: its panel's level
// button (repeat form) goes to Easy's package screen.
TEST_F(LastPackages, HardsLastPuzzleLeadsBackToEasyByTheLevelButton) {
    setInt(game::levelInfoKey(3), 9);
    setInt(game::unlockedPuzzleKey(3, 8), 21);
    setInt(game::subPackagePanelKey(3, 8), 1);                          // its panel was shown before
    setInt(game::puzzleRecordKey(3, 8, 20, game::kWordCountIndex), 3);  // and the puzzle solved
    setInt(game::puzzleRecordKey(3, 8, 20, 3 + 2), 2);
    lavel_int = 3;
    sub_level_int = 8;
    Sub_level_sub_int = 20;
    show(play_area::createScene());
    advance(1.5);
    auto* puzzle = runningScreen<play_area>();
    ASSERT_NE(puzzle, nullptr);
    solveToThePanel(puzzle);
    tapNode(puzzle->completion.buttons[4]);
    advance(1.0);
    ASSERT_NE(puzzle->packagePanel.next, nullptr);
    EXPECT_EQ(puzzle->packagePanel.next->getTag(), 200);  // the level button
    EXPECT_EQ(lavel_int, 1);                              // moving on from Hard returns to Easy
    tapNode(puzzle->packagePanel.next);
    advance(0.6 + 3.1);
    auto* package = runningScreen<level_Screen>();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->title()->getString(), "Easy");
}

// The jump board leads to the package before, also from the last two
// packages (which play never shows closed: see the note of the issue).
TEST_F(LastPackages, TheJumpFromAClosedVarietyOrExtreme) {
    for (int L : {5, 4}) {
        SCOPED_TRACE("package " + std::to_string(L));
        setInt(game::levelInfoKey(L - 1), 1);  // too little for either to open
        level_Screen* screen = openPackage(L);
        ASSERT_NE(screen->lockLayer(), nullptr);
        advance(1.1);
        tapNode(screen->jumpBoard());
        advance(0.6);
        auto* before = runningScreen<level_Screen>();
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(lavel_int, L - 1);
        EXPECT_EQ(before->title()->getString(), level_Screen::packageName(L - 1));
    }
}

}  // namespace
}  // namespace screentest
