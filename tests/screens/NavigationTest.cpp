// Every way through the game: from a fresh start, every screen and panel the
// home screen leads to, and back home, through real touches and keys in
// simulated time. Each step checks that the touch or key acted (the next
// screen or panel is there) and the walk ends on a home screen that still
// answers a tap: no crash, no stuck touch lock, no dead end.
//
// Screens are told apart by their type name and touched at the design's
// places, so the walk does not depend on how each screen is written.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreenFixture.h"
#include "app/GameApplication.h"
#include "engine/KeyValueStore.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "puzzle/play_area.h"
#include "screens/level_Screen.h"
#include "screens/sub_level_Screen.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace screentest {
namespace {

using engine::Vec2;

class Navigation : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game::setLevelInfoPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/Lists.plist");
    }

    // The launch and the splash screen, up to a home screen that takes touches.
    void launch() {
        GameApplication application;
        ASSERT_TRUE(application.applicationDidFinishLaunching());
        step();
        EXPECT_EQ(screen(), "SplashScreen");
        advance(3.2);
        settleOn("Main_Screen");
        advance(1.5);  // the home screen's entrance; touches from 1 s
    }

    // The type name of the screen on top ("" for none).
    std::string screen() {
        auto* scene = director().getRunningScene();
        if (scene == nullptr || scene->getChildrenCount() == 0) return "";
        return scene->getChildren().front()->typeName();
    }
    // Steps (at most `seconds`) until `name` is on top and no fade runs.
    void settleOn(const std::string& name, double seconds = 6.0) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
            if (screen() == name && !director().isInTransition()) return;
            step();
        }
        FAIL() << "expected " << name << " on screen, found " << screen();
    }
    // The same for a new screen of that name (one that replaces the screen on top now).
    void settleOnNew(const std::string& name, double seconds = 6.0) {
        engine::Scene* before = director().getRunningScene();
        for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
            if (director().getRunningScene() != before) break;
            step();
        }
        settleOn(name, seconds);
        EXPECT_NE(director().getRunningScene(), before) << "no new " << name;
    }
    template <class T>
    T* top() {
        return runningScreen<T>();
    }

    // A finger's tap: down, three frames (as a player's finger rests), up.
    // The frames matter: a button that opens another screen at touch down
    // sees its finger lift on that screen.
    void press(Vec2 p) {
        touchDown(p);
        step(3);
        touchUp(p);
    }
    void tapNode(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        press(node->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
    }
    // Taps at design places: on the screen (top = moved down by LD), or in a
    // popup standing at the game layer position.
    void tapAt(float x, float y) { press(ui::viewPoint(x, y)); }
    void tapTop(float x, float y) { press(ui::viewPointTop(x, y)); }
    void tapPopup(float x, float y) { press({GameLayerPositionX + x, GameLayerPositionY + y}); }

    // A home screen that answers: its daily panel opens and closes again.
    void expectHomeAnswers() {
        settleOn("Main_Screen");
        advance(1.2);
        Main_Screen* home = top<Main_Screen>();
        ASSERT_NE(home, nullptr);
        EXPECT_FALSE(issubPopupOpen);
        tapNode(home->barButton(8));
        advance(1.1);
        ASSERT_TRUE(issubPopupOpen) << "the home screen ignored its daily button";
        tapNode(home->dailyCloseButton());
        advance(0.5 + 0.6);
        EXPECT_FALSE(issubPopupOpen);
        advance(0.5);
        EXPECT_FALSE(home->tapLocked());
    }

    // The puzzle screen on top, built and taking touches.
    // `replacing`: a new puzzle screen replaces the one on top (replay, next).
    play_area* puzzleOnScreen(bool replacing = false) {
        if (replacing) {
            settleOnNew("play_area");
        } else {
            settleOn("play_area");
        }
        advance(1.2);
        return top<play_area>();
    }

    // Leaves the puzzle list's package screen by its back button or key and
    // checks that the package screen of `packageName` comes up.
    level_Screen* backToPackage(const char* packageName, bool byKey) {
        auto* list = top<sub_level_Screen>();
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return nullptr;
        if (byKey) {
            pressBack();
        } else {
            tapNode(list->backButton());
        }
        settleOn("Loading_Screen");
        settleOn("level_Screen");
        auto* package = top<level_Screen>();
        if (package != nullptr) {
            EXPECT_EQ(package->title()->getString(), packageName);
        }
        return package;
    }
};

TEST_F(Navigation, EveryScreenAndPanelFromAFreshStartAndBackHome) {
    launch();
    Main_Screen* home = top<Main_Screen>();
    ASSERT_NE(home, nullptr);

    {
        SCOPED_TRACE("home: daily panel, daily lock panel, services panel");
        tapNode(home->barButton(8));
        advance(1.1);  // the panel is in; the bar's tap lock is free again after 1 s
        ASSERT_TRUE(issubPopupOpen);
        tapNode(home->dailyButton(2));  // locked on a fresh start
        advance(0.6);
        ASSERT_EQ(home->popupCode(), Main_Screen::kDailyLock);
        advance(0.3);
        tapNode(home->dailyLockOkButton());
        advance(0.5 + 0.6);
        EXPECT_EQ(home->popupCode(), Main_Screen::kDailyPanel);
        pressBack();  // closes the daily panel
        advance(0.5 + 0.6);
        EXPECT_FALSE(issubPopupOpen);
        tapNode(home->barButton(5));
        advance(1.1);
        ASSERT_TRUE(issubPopupOpen);
        tapNode(home->servicesCloseButton());
        advance(0.5 + 0.6);
        EXPECT_FALSE(issubPopupOpen);
        advance(0.5);
    }
    {
        SCOPED_TRACE("settings: audio switch, help pages, back");
        tapNode(home->barButton(1));
        settleOn("Setting_view");
        const bool musicBefore = isMusicOn;
        tapPopup(320, 650);  // the audio switch, twice
        advance(0.2);
        EXPECT_NE(isMusicOn, musicBefore);
        tapPopup(320, 650);
        advance(0.2);
        EXPECT_EQ(isMusicOn, musicBefore);
        tapPopup(320, 510);  // help
        advance(0.6);
        EXPECT_TRUE(issubPopupOpen);
        for (int page = 2; page <= 5; ++page) {
            tapPopup(415, 235);
            advance(0.9);
        }
        tapPopup(557, 924);
        advance(0.9);
        EXPECT_FALSE(issubPopupOpen);
        pressBack();  // does nothing here
        advance(0.6);
        EXPECT_EQ(screen(), "Setting_view");
        tapTop(57, 1083);
        expectHomeAnswers();
        home = top<Main_Screen>();
    }
    {
        SCOPED_TRACE("shop over the home screen");
        tapNode(home->barButton(6));
        settleOn("Shop_Screen");
        EXPECT_TRUE(Shop_open);
        advance(0.5);
        tapPopup(320, 810);  // the video box: its popup (the box holds touches for 1.5 s)
        advance(1.6);
        EXPECT_TRUE(issubPopupOpen);
        tapPopup(435, 425);  // close
        advance(1.0);
        EXPECT_FALSE(issubPopupOpen);
        tapTop(63, 1076);  // back: the shop pops
        expectHomeAnswers();
        EXPECT_FALSE(Shop_open);
        home = top<Main_Screen>();
    }
    {
        SCOPED_TRACE("daily puzzle and back");
        tapNode(home->barButton(8));
        advance(1.1);
        tapNode(home->dailyButton(1));
        advance(0.6);
        if (screen() != "Main_Screen") {
            settleOn("daily_puzzle");
            advance(1.5);
            tapTop(56, 1075);  // its top back button
        }
        expectHomeAnswers();
        home = top<Main_Screen>();
    }
    {
        SCOPED_TRACE("the first puzzle: help pages, help chooser, words list, shop, video offer");
        tapNode(home->playButton());
        play_area* puzzle = puzzleOnScreen();
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->action_int, 42);  // the first puzzle ever opens its help by itself
        EXPECT_TRUE(issubPopupOpen);
        tapPopup(557, 924);  // close
        advance(1.1);
        EXPECT_FALSE(issubPopupOpen);

        tapNode(puzzle->hud.barButtons[1]);  // Help: the chooser
        advance(1.1);
        EXPECT_EQ(puzzle->action_int, 50);
        EXPECT_TRUE(issubPopupOpen);
        tapPopup(320, 590);  // first topic: its pages over the chooser
        advance(1.1);
        EXPECT_EQ(puzzle->action_int, 40);
        tapPopup(557, 924);  // close: back to the chooser
        advance(1.1);
        EXPECT_EQ(puzzle->action_int, 50);
        tapPopup(553, 804);  // close the chooser
        advance(1.1);
        EXPECT_FALSE(issubPopupOpen);

        tapNode(puzzle->hud.barButtons[7]);  // the words list
        advance(1.1);
        EXPECT_TRUE(issubPopupOpen);
        pressBack();  // closes it
        advance(1.1);
        EXPECT_FALSE(issubPopupOpen);

        tapNode(puzzle->hud.barButtons[4]);  // the shop over the puzzle screen
        settleOn("Shop_Screen");
        advance(0.5);
        tapTop(63, 1076);
        settleOn("play_area");
        EXPECT_EQ(top<play_area>(), puzzle);
        advance(1.0);

        // A player without hints left is offered a video.
        setInt(game::kHintBalanceKey, 0);
        puzzle->hint_Chack_Counter();
        tapNode(puzzle->hud.barButtons[5]);
        advance(0.8 + 0.6);
        EXPECT_EQ(puzzle->action_int, 101);
        EXPECT_TRUE(issubPopupOpen);
        tapPopup(435, 425);  // close
        advance(1.1);
        EXPECT_FALSE(issubPopupOpen);
        advance(1.0);

        tapNode(puzzle->hud.backButton);  // to the puzzle list
        settleOn("sub_level_Screen");
    }
    {
        SCOPED_TRACE("puzzle list -> quests (help, a quest's detail) -> back to the list");
        auto* list = top<sub_level_Screen>();
        ASSERT_NE(list, nullptr);
        tapNode(list->awardButton());
        settleOn("Quest_View");
        EXPECT_EQ(Quest_level_int, 2);
        tapTop(574, 1075);  // help
        advance(1.2);
        EXPECT_TRUE(issubPopupOpen);
        tapPopup(308, 250);  // OK
        advance(2.6);
        EXPECT_FALSE(issubPopupOpen);
        const Vec2 frame = ui::viewPoint(320, 507);
        press({frame.x, frame.y + 370 - 175});  // the top row
        advance(1.2);
        EXPECT_TRUE(issubPopupOpen);
        tapPopup(550, 805);  // close the detail
        advance(2.6);
        EXPECT_FALSE(issubPopupOpen);
        tapTop(57, 1075);  // back: where it was opened from
        settleOn("sub_level_Screen");
    }
    {
        SCOPED_TRACE("puzzle list -> loading -> package screen -> quests -> back to the package screen");
        level_Screen* package = backToPackage("Easy", false);
        ASSERT_NE(package, nullptr);
        tapNode(package->awardButton());
        settleOn("Quest_View");
        EXPECT_EQ(Quest_level_int, 1);
        advance(1.1);
        tapTop(57, 1075);
        settleOn("Loading_Screen");
        settleOn("level_Screen");
        EXPECT_EQ(top<level_Screen>()->title()->getString(), "Easy");
    }
    {
        SCOPED_TRACE(
            "package -> list -> puzzle solved -> completion panel: words list, puzzle list, replay, next");
        tapNode(top<level_Screen>()->row(1));
        settleOn("sub_level_Screen");
        tapNode(top<sub_level_Screen>()->row(1));
        play_area* puzzle = puzzleOnScreen();
        ASSERT_NE(puzzle, nullptr);
        EXPECT_FALSE(issubPopupOpen);  // no help this time
        solve(puzzle);
        advance(2.0);
        ASSERT_TRUE(puzzle->completion.layer->isVisible());
        EXPECT_EQ(puzzle->action_int, 1);
        pressBack();  // nothing on the completion panel
        advance(0.6);
        EXPECT_EQ(top<play_area>(), puzzle);

        tapNode(puzzle->completion.buttons[1]);  // words list over the panel
        advance(1.1);
        EXPECT_EQ(puzzle->action_int, 8);
        tapNode(puzzle->wordsList.close);
        advance(1.1);
        tapNode(puzzle->completion.buttons[3]);  // replay
        puzzle = puzzleOnScreen(true);
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(Sub_level_sub_int, 1);
        solve(puzzle);
        advance(2.0);
        tapNode(puzzle->completion.buttons[4]);  // next
        puzzle = puzzleOnScreen(true);
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(Sub_level_sub_int, 2);
        pressBack();  // from the board: the puzzle list
        settleOn("sub_level_Screen");
        auto* list = top<sub_level_Screen>();
        EXPECT_EQ(list->shownState(1), sub_level_Screen::RowState::Solved);
        EXPECT_EQ(list->shownState(2), sub_level_Screen::RowState::Open);

        tapNode(list->row(2));
        puzzle = puzzleOnScreen();
        ASSERT_NE(puzzle, nullptr);
        solve(puzzle);
        advance(2.0);
        tapNode(puzzle->completion.buttons[2]);  // the puzzle list
        settleOn("sub_level_Screen");
        EXPECT_EQ(top<sub_level_Screen>()->shownState(3), sub_level_Screen::RowState::Open);
        level_Screen* package = backToPackage("Easy", true);
        ASSERT_NE(package, nullptr);
        pressBack();
        expectHomeAnswers();
        home = top<Main_Screen>();
    }
    {
        SCOPED_TRACE("Normal, closed: information panel, lock view, jump to Easy");
        tapNode(home->packageButton(2));
        settleOn("Loading_Screen");
        settleOn("level_Screen");
        auto* normal = top<level_Screen>();
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->title()->getString(), "Normal");
        advance(1.1);
        ASSERT_TRUE(issubPopupOpen);
        tapNode(normal->infoCloseButton());
        advance(1.1);
        EXPECT_EQ(normal->popupCode(), level_Screen::kLockView);
        tapNode(normal->lockPicture());
        advance(1.1);
        EXPECT_EQ(normal->popupCode(), level_Screen::kInfoPanel);
        tapNode(normal->jumpBoard());
        settleOnNew("level_Screen");
        auto* easy = top<level_Screen>();
        ASSERT_NE(easy, nullptr);
        EXPECT_NE(easy, normal);
        EXPECT_EQ(easy->title()->getString(), "Easy");
        tapNode(easy->backButton());
        expectHomeAnswers();
        home = top<Main_Screen>();
    }
    {
        SCOPED_TRACE("Hard, closed: the back key closes the panel, then goes home");
        tapNode(home->packageButton(3));
        settleOn("Loading_Screen");
        settleOn("level_Screen");
        auto* hard = top<level_Screen>();
        ASSERT_NE(hard, nullptr);
        EXPECT_EQ(hard->title()->getString(), "Hard");
        advance(1.1);
        pressBack();
        advance(1.1);
        EXPECT_EQ(hard->popupCode(), level_Screen::kLockView);
        EXPECT_EQ(screen(), "level_Screen");
        pressBack();
        expectHomeAnswers();
        home = top<Main_Screen>();
    }
    {
        SCOPED_TRACE("Hard, closed: jump to Normal (closed too), jump to Easy, back key home");
        tapNode(home->packageButton(3));
        settleOn("Loading_Screen");
        settleOn("level_Screen");
        advance(1.1);
        tapNode(top<level_Screen>()->jumpBoard());
        settleOnNew("level_Screen");
        EXPECT_EQ(top<level_Screen>()->title()->getString(), "Normal");
        advance(1.1);
        tapNode(top<level_Screen>()->jumpBoard());
        settleOnNew("level_Screen");
        EXPECT_EQ(top<level_Screen>()->title()->getString(), "Easy");
        pressBack();
        expectHomeAnswers();
    }
}

// The shop opens at the touch down of the puzzle screen's Shop button, so
// that finger lifts over the shop; back on the puzzle screen the next finger
// is followed as usual.
TEST_F(Navigation, APuzzleScreenTakesTouchesAfterTheShopItOpened) {
    launch();
    tapNode(top<Main_Screen>()->playButton());
    play_area* puzzle = puzzleOnScreen();
    ASSERT_NE(puzzle, nullptr);
    tapPopup(557, 924);  // the first-play help
    advance(1.1);
    tapNode(puzzle->hud.barButtons[4]);
    settleOn("Shop_Screen");
    advance(0.5);
    tapTop(63, 1076);
    settleOn("play_area");
    advance(1.0);
    tapNode(puzzle->hud.backButton);
    settleOnNew("sub_level_Screen");
}

// Extreme and Variety, by the ways the design gives (Play once Hard is
// complete; the package panel after Extreme's last sub-package), from the
// state of a player who has completed Easy, Normal and Hard and all but the
// last puzzle of Extreme.
TEST_F(Navigation, ExtremeAndVarietyAndBackHome) {
    launch();
    for (int L = 1; L <= 3; ++L) setInt(game::levelInfoKey(L), 9);
    setInt(game::levelInfoKey(4), 8);
    setInt(game::unlockedPuzzleKey(4, 8), 20);
    engine::KeyValueStore::getInstance().setBoolForKey("Fist_time_User", true);
    show(Main_Screen::createScene());  // the home screen as the player comes back to it
    advance(1.5);

    {
        SCOPED_TRACE("Play after Hard: Extreme's puzzle, its list, its package screen, home");
        tapNode(top<Main_Screen>()->playButton());
        play_area* puzzle = puzzleOnScreen();
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(lavel_int, 4);
        tapNode(puzzle->hud.backButton);
        settleOn("sub_level_Screen");
        level_Screen* extreme = backToPackage("Extreme", false);
        ASSERT_NE(extreme, nullptr);
        EXPECT_EQ(extreme->lockLayer(), nullptr);
        EXPECT_FALSE(extreme->isRowLocked(8));
        tapNode(extreme->awardButton());
        settleOn("Quest_View");
        advance(1.1);
        tapTop(57, 1075);  // the quests screen returns to the package screen
        settleOn("Loading_Screen");
        settleOn("level_Screen");
        EXPECT_EQ(top<level_Screen>()->title()->getString(), "Extreme");
        tapNode(top<level_Screen>()->backButton());
        expectHomeAnswers();
    }
    {
        SCOPED_TRACE("Extreme's last puzzle, the package panel, Variety");
        tapNode(top<Main_Screen>()->playButton());
        play_area* puzzle = puzzleOnScreen();
        ASSERT_NE(puzzle, nullptr);
        ASSERT_EQ(Sub_level_sub_int, 20);
        solve(puzzle);
        settleOn("Loading_Screen");  // pushed after puzzle 20
        settleOn("play_area");
        advance(2.0);
        tapNode(puzzle->completion.buttons[4]);  // next: the package panel
        advance(1.1);
        ASSERT_NE(puzzle->packagePanel.close, nullptr);
        tapNode(puzzle->packagePanel.close);
        settleOn("Loading_Screen");
        settleOn("level_Screen");
        auto* variety = top<level_Screen>();
        ASSERT_NE(variety, nullptr);
        EXPECT_EQ(variety->title()->getString(), "Variety");
        EXPECT_EQ(variety->lockLayer(), nullptr);
        tapNode(variety->row(1));
        settleOn("sub_level_Screen");
        tapNode(top<sub_level_Screen>()->row(1));
        puzzle = puzzleOnScreen();
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(lavel_int, 5);
        pressBack();
        settleOn("sub_level_Screen");
        level_Screen* again = backToPackage("Variety", true);
        ASSERT_NE(again, nullptr);
        pressBack();
        expectHomeAnswers();
    }
}

}  // namespace
}  // namespace screentest
