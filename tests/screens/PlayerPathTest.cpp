// The player's path from the home screen through the puzzles: Play, the
// loading screen after puzzle 5, Next, and the move to the next sub-package
// after puzzle 20. No step may end where nothing leads on.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "app/Loading_Screen.h"
#include "app/SavedState.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "puzzle/play_area.h"

namespace screentest {
namespace {

class PlayerPath : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game::setLevelInfoPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/LevelInfo.plist");
        app::writeFirstRunDefaults();
    }

    // Home, Play, and the puzzle screen once it takes touches (the help pages
    // that the very first puzzle opens by itself closed first).
    play_area* playFromHome() {
        Main_Screen* home = openHome();
        tapNode(home->playButton());
        advance(0.6 + 3.0);
        play_area* screen = runningScreen<play_area>();
        if (screen && issubPopupOpen && screen->action_int == 42 && screen->popups.help) {
            tapNode(screen->popups.help->closeButton());
            advance(1.2);
        }
        return screen;
    }

    // Solves the puzzle and waits for the pushed loading screen to run and pop.
    void solveThroughTheLoadingScreen(play_area* screen) {
        engine::Scene* puzzleScene = director().getRunningScene();
        solve(screen);
        bool loadingShown = false;
        for (int i = 0; i < 10 * 60 && !loadingShown; ++i) {
            step();
            loadingShown = runningScreen<Loading_Screen>() != nullptr;
        }
        ASSERT_TRUE(loadingShown);
        EXPECT_EQ(AdWhichDisplay, 2);
        EXPECT_EQ(director().getSceneCount(), 2u);
        advance(3.1);
        EXPECT_EQ(director().getRunningScene(), puzzleScene);
        EXPECT_EQ(director().getSceneCount(), 1u);
        EXPECT_TRUE(screen->completion.layer->isVisible());
        advance(2.0);
    }
};

TEST_F(PlayerPath, PuzzleFiveLoadingScreenThenNext) {
    setInt("Save_Format_Int_1_1_1_1001", 5);
    play_area* screen = playFromHome();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Sub_level_sub_int, 5);

    solveThroughTheLoadingScreen(screen);
    EXPECT_EQ(getInt("Save_Format_Int_1_1_1_1001"), 6);

    tapNode(screen->completion.buttons[4]);
    advance(0.5 + 0.6);
    auto* next = runningScreen<play_area>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, screen);
    EXPECT_EQ(lavel_int, 1);
    EXPECT_EQ(sub_level_int, 1);
    EXPECT_EQ(Sub_level_sub_int, 6);
}

TEST_F(PlayerPath, PuzzleTwentyOpensTheNextSubPackage) {
    setInt("Save_Format_Int_1_1_1_1001", 20);
    play_area* screen = playFromHome();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Sub_level_sub_int, 20);

    solveThroughTheLoadingScreen(screen);
    EXPECT_EQ(getInt("level_info_1"), 2);

    // Next opens the package panel; its Next the next sub-package's first puzzle.
    tapNode(screen->completion.buttons[4]);
    advance(2.0);
    ASSERT_NE(screen->packagePanel.next, nullptr);
    EXPECT_EQ(screen->packagePanel.next->getTag(), 0);
    tapNode(screen->packagePanel.next);
    advance(0.5 + 0.6);
    auto* next = runningScreen<play_area>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, screen);
    EXPECT_EQ(lavel_int, 1);
    EXPECT_EQ(sub_level_int, 2);
    EXPECT_EQ(Sub_level_sub_int, 1);

    // And home's Play continues there too.
    show(Main_Screen::createScene());
    advance(2.5);
    tapNode(runningScreen<Main_Screen>()->playButton());
    EXPECT_EQ(sub_level_int, 2);
    EXPECT_EQ(Sub_level_sub_int, 1);
}

// A save left by a kill between the last puzzle's completion and the opening
// of the next sub-package (U = 21, the next one closed) is repaired at
// launch, and Play goes to the next sub-package's first puzzle, not to a
// puzzle 21 that does not exist.
TEST_F(PlayerPath, ASaveStuckAfterPuzzleTwentyIsRepairedAtLaunch) {
    setInt("Save_Format_Int_1_1_1_1001", 21);
    setInt("level_info_1", 1);
    app::writeLaunchKeys();
    EXPECT_EQ(getInt("level_info_1"), 2);
    play_area* screen = playFromHome();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(lavel_int, 1);
    EXPECT_EQ(sub_level_int, 2);
    EXPECT_EQ(Sub_level_sub_int, 1);
}

}  // namespace
}  // namespace screentest
