// The end of a sub-package through the real screen: the first completion of
// its 20th puzzle (hints, unlock, move on, package achievements), the next
// action's marker, the package panel in both forms with its buttons, and the
// share of the panel's picture, also when the capture fails.

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CompletionFixture.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/Progress.h"
#include "host/DesktopHost.h"
#include "host/HostCallbacks.h"
#include "screens/Main_Screen.h"

namespace completiontest {
namespace {

// Plays the last puzzle of a sub-package to its end and follows what comes after: the stored
// unlock and hints, the position held in the globals lavel_int, sub_level_int and
// Sub_level_sub_int, and the package panel with its buttons and share. The steps have a fixed
// order: seed the store, open(), solve20(), pressNext(), then a tap on the panel. solve20()
// replaces the screen pointer after the loading screen, and pressNext() needs the completion panel
// that this leaves on view. A delayed effect, such as the share's reward, is checked just before
// and after its time.
class PackageCompletionTest : public CompletionFixture {
  protected:
    // Besides the store, this clears the recorded service calls and the two global flags. sent()
    // searches those calls, so an achievement from one row would otherwise count for the next.
    void freshStore() {
        store().open(":memory:");
        setInt("hint_unit", 10);
        setInt("Rendum_Word", 1);
        setInt("level_info_1", 1);
        store().setBoolForKey("Fist_time_User", true);
        store().flush();
        services->calls.clear();
        issubPopupOpen = false;
        isShareRunning = false;
    }
    // Solves the puzzle 20 on screen (D: two words) and waits past the loading screen.
    void solve20() {
        solveWith(2);
        advance(3.0);
        // The running screen is fetched again, because the way through the loading screen ends on
        // a puzzle screen that need not be the old object.
        screen = runningPuzzle();
    }
    // The completion panel's Next, then the package panel.
    void pressNext() {
        tap(panelButton(4));
        advance(1.0);
    }
    static engine::Vec2 at(engine::Node* n) { return worldOf(n); }
    bool sent(const std::string& name) const {
        const auto s = services->unlocked();
        return std::find(s.begin(), s.end(), name) != s.end();
    }
};

TEST_F(PackageCompletionTest, FirstCompletionOfAPuzzle20MovesOn) {
    struct Level {
        int package, value;
    };
    // A first completion raises the package's value by one and moves the position: 1/3 with value
    // 3 ends at 1/4 with value 4. Past the eighth sub-package the value becomes 9 and the position
    // goes to the first sub-package of another package: from 2/8 to 3/1, but from 3/8 back to 1/1.
    const struct {
        int L, S;
        Level before[2];
        int toL, toS;
        Level after;
        const char* achievement;  // nullptr: none of 15..18
    } cases[] = {
        {1, 3, {{1, 3}, {0, 0}}, 1, 4, {1, 4}, "Starter"},
        {3, 8, {{3, 8}, {1, 2}}, 1, 1, {3, 9}, "Starter"},
        {2, 8, {{2, 8}, {3, 1}}, 3, 1, {2, 9}, nullptr},
        {1, 8, {{1, 8}, {2, 3}}, 2, 1, {1, 9}, "Runner"},
        {4, 1, {{4, 1}, {0, 0}}, 4, 2, {4, 2}, "Marathoner"},
        {4, 8, {{4, 8}, {0, 0}}, 5, 1, {4, 9}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.L) + "/" + std::to_string(c.S) + "/20");
        freshStore();
        for (const Level& l : c.before)
            if (l.package) setInt("level_info_" + std::to_string(l.package), l.value);
        open(c.L, c.S, 20);
        solve20();
        EXPECT_TRUE(screen->completion.open_next_pending);
        EXPECT_EQ(lavel_int, c.toL);
        EXPECT_EQ(sub_level_int, c.toS);
        EXPECT_EQ(getInt("level_info_" + std::to_string(c.after.package)), c.after.value);
        EXPECT_EQ(getInt("hint_unit"), 20);
        EXPECT_EQ(game::hintBalance(), 20);
        EXPECT_EQ(getInt(game::puzzleRecordKey(c.L, c.S, 20, 4)), 4)
            << "the best rating is stored for the puzzle played";
        // There are 20 puzzles, so 21 means that the whole sub-package is done.
        EXPECT_EQ(getInt(game::unlockedPuzzleKey(c.L, c.S)), 21);
        // All four names are tried in every row, so an achievement sent too early fails as well as
        // a missing one.
        for (const char* name : {"Starter", "Runner", "Racer", "Marathoner"})
            EXPECT_EQ(sent(name), c.achievement && std::string(name) == c.achievement) << name;
    }
}

// A kill can come between any two flushes. The completion of a sub-package's
// last puzzle stores its rating, U = 21, the reward and the next sub-package
// in one flush, so no save can hold U = 21 with the next sub-package closed
// (Play would then lead to a puzzle 21 that does not exist).
TEST_F(PackageCompletionTest, TheSubPackageEndReachesTheFileInOneFlush) {
    const std::string log = writableDir() + "flushes.txt";
    ::setenv("QUILLIMAR_FLUSH_LOG", log.c_str(), 1);
    // The log variable is set only around this call, so the store must pick it up while opening;
    // later flushes go on being logged.
    store().open(writableDir() + "quillimar.db");
    ::unsetenv("QUILLIMAR_FLUSH_LOG");
    setInt("hint_unit", 10);
    setInt("Rendum_Word", 1);
    setInt("level_info_1", 3);
    store().setBoolForKey("Fist_time_User", true);  // no first-play help over the board
    open(1, 3, 20);
    solve20();
    ASSERT_EQ(getInt(game::unlockedPuzzleKey(1, 3)), 21);

    // The flush log: "key<TAB>value" lines of each committed flush, then "flushed".
    std::ifstream in(log);
    // Starts with one empty set, which takes the lines before the first marker; each marker then
    // opens the next set, so set i holds what flush i wrote.
    std::vector<std::set<std::string>> flushes(1);
    for (std::string line; std::getline(in, line);) {
        if (line == "flushed")
            flushes.emplace_back();
        else
            flushes.back().insert(line);
    }
    // A tab separates key and value, so the search text names the exact value 21 and not just a
    // write to that key.
    const auto withUnlock = std::find_if(flushes.begin(), flushes.end(), [](const std::set<std::string>& f) {
        return f.count("Save_Format_Int_1_3_1_1001\t21") != 0;
    });
    ASSERT_NE(withUnlock, flushes.end());
    // level_info_1 is 3 + 1 and hint_unit is 10 + 10, both results of this one completion. count()
    // on a set gives 0 or 1, so 1 proves that the line is in the same flush as the 21.
    for (const char* together :
         {"level_info_1\t4", "hint_unit\t20", "Save_Format_Int_1_3_20_4\t4", "Save_Format_Int_1_3_1010\t3"})
        EXPECT_EQ(withUnlock->count(together), 1u) << together;
    store().open(":memory:");
}

TEST_F(PackageCompletionTest, ASecondCompletionOfPuzzle20AddsNothing) {
    setInt("level_info_1", 3);
    store().setBoolForKey("Fist_time_User", true);  // no first-play help over the board
    open(1, 3, 20);
    solve20();
    ASSERT_EQ(sub_level_int, 4);
    // The first completion left the position at 1/4. It is put back by hand, so the 3 expected
    // below shows that the second completion did not move it.
    lavel_int = 1;
    sub_level_int = 3;
    open(1, 3, 20);
    solve20();
    EXPECT_FALSE(screen->completion.open_next_pending);
    EXPECT_EQ(sub_level_int, 3);
    EXPECT_EQ(getInt("level_info_1"), 4);
    EXPECT_EQ(getInt("hint_unit"), 20);
}

TEST_F(PackageCompletionTest, NextOpensTheFirstTimePanel) {
    const struct {
        int L, S;
        const char* title;
        int toL, toS;
        const char* complete;
        const char* achievement;
    } cases[] = {
        {1, 3, "Smart Completed", 1, 4, "Complete Easy \n     Smart", nullptr},
        {3, 8, "Genius Completed", 1, 1, "Complete Hard \n     Genius", nullptr},
        {1, 7, "Specialist Completed", 1, 8, "Complete Easy \n     Specialist", "Word Lover"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.L) + "/" + std::to_string(c.S));
        freshStore();
        open(c.L, c.S, 20);
        solve20();
        pressNext();
        ASSERT_NE(screen->packagePanel.popup.layer(), nullptr);
        EXPECT_EQ(screen->action_int, 60);
        EXPECT_TRUE(issubPopupOpen);
        EXPECT_EQ(getInt(game::subPackagePanelKey(c.L, c.S)), 1) << "the completed sub-package's marker";
        // Looks at the sub-package just before the one reached. After 1/3 that is 1/3 itself, so 1
        // is expected; after 3/8 the position is 1/1 and the key would be for 1/0, under which
        // nothing may be stored.
        EXPECT_EQ(getInt(game::subPackagePanelKey(c.toL, c.toS - 1)), c.toS == 1 ? 0 : 1);
        EXPECT_EQ(screen->packagePanel.image->getTextureName(), "Package_complate_1.png");
        EXPECT_TRUE(screen->packagePanel.share->isVisible());
        EXPECT_EQ(screen->packagePanel.title->getString(), c.title);
        EXPECT_EQ(screen->packagePanel.complete->getString(), c.complete);
        EXPECT_FALSE(screen->packagePanel.congrats->isVisible());
        EXPECT_EQ(screen->packagePanel.next->getTag(), 0);
        EXPECT_EQ(screen->packagePanel.next->getPosition(), engine::Vec2(320, 485));
        EXPECT_EQ(screen->packagePanel.popup.layer()->getPosition(),
                  engine::Vec2(GameLayerPositionX, GameLayerPositionY));
        EXPECT_EQ(lavel_int, c.toL);
        EXPECT_EQ(sub_level_int, c.toS);
        // With no achievement both sides are false, and the short-circuit keeps the null pointer
        // out of the string that sent() takes.
        EXPECT_EQ(c.achievement != nullptr, c.achievement && sent(c.achievement));
        EXPECT_FALSE(logged("Pop_second_time"));

        // Next: the first puzzle of the sub-package reached.
        tap(at(screen->packagePanel.next));
        advance(1.2);
        ASSERT_NE(runningPuzzle(), nullptr);
        EXPECT_NE(runningPuzzle(), screen);
        EXPECT_EQ(Sub_level_sub_int, 1);
        EXPECT_FALSE(issubPopupOpen);
    }
}

TEST_F(PackageCompletionTest, RepeatFormMovesOnWithoutUnlocking) {
    setInt("level_info_1", 4);
    setInt(game::puzzleRecordKey(1, 3, 20, 4), 3);  // completed before
    setInt(game::subPackagePanelKey(1, 3), 1);      // its panel was shown
    open(1, 3, 20);
    solve20();
    // A puzzle completed before does not move the position when solved; the panel does it, so 3
    // becomes 4 only after pressNext().
    EXPECT_EQ(sub_level_int, 3);
    pressNext();
    EXPECT_EQ(screen->packagePanel.image->getTextureName(), "Package_complate_2.png");
    EXPECT_FALSE(screen->packagePanel.share->isVisible());
    EXPECT_TRUE(screen->packagePanel.congrats->isVisible());
    EXPECT_TRUE(screen->packagePanel.complete->isVisible());
    EXPECT_EQ(screen->packagePanel.complete->getString(), "Complete Easy \n     Smart");
    EXPECT_EQ(screen->packagePanel.title->getString(), "Smart Completed");
    EXPECT_EQ(screen->packagePanel.next->getPosition(), engine::Vec2(315, 290));
    EXPECT_EQ(screen->packagePanel.next->getTag(), 0);
    EXPECT_EQ(lavel_int, 1);
    EXPECT_EQ(sub_level_int, 4);
    EXPECT_EQ(getInt("level_info_1"), 4);
    EXPECT_EQ(getInt("hint_unit"), 10);
}

TEST_F(PackageCompletionTest, AnUnshownPanelAfterAnEarlierCompletionMovesOnByHand) {
    setInt("level_info_1", 4);
    // A rating without the panel's marker: the completion was stored, but its panel never
    // appeared. Next therefore shows the first-time form, with share, while the move from 3 to 4
    // is made on the spot without a new unlock.
    setInt(game::puzzleRecordKey(1, 3, 20, 4), 3);
    open(1, 3, 20);
    solve20();
    pressNext();
    EXPECT_TRUE(logged("Pop_second_time"));
    EXPECT_EQ(sub_level_int, 4);
    EXPECT_EQ(getInt("level_info_1"), 4) << "the unlock is not repeated";
    EXPECT_EQ(getInt(game::subPackagePanelKey(1, 3)), 1);
    EXPECT_TRUE(screen->packagePanel.share->isVisible());
    EXPECT_EQ(screen->packagePanel.title->getString(), "Smart Completed");
}

TEST_F(PackageCompletionTest, TheLastPuzzleOfTheProgressionOffersTheLevelButton) {
    for (const bool closeIt : {false, true}) {
        SCOPED_TRACE(closeIt ? "close" : "level button");
        freshStore();
        // With both the rating and the marker stored, the panel takes its repeat form. That
        // matters here: on a first completion of 3/8 the button has tag 0 and leads on to 1/1.
        setInt(game::puzzleRecordKey(3, 8, 20, 4), 2);
        setInt(game::subPackagePanelKey(3, 8), 1);
        open(3, 8, 20);
        solve20();
        pressNext();
        ASSERT_EQ(screen->packagePanel.next->getTag(), 200);
        EXPECT_EQ(screen->packagePanel.next->getTextureName(), "Package_complate_Level_Btn.png");
        EXPECT_EQ(lavel_int, 1);
        EXPECT_EQ(sub_level_int, 1);
        tap(at(closeIt ? screen->packagePanel.close : screen->packagePanel.next));
        advance(1.0);
        // The two exits differ: close goes directly to the main screen, the level button through
        // the loading screen with AdWhichDisplay at 1. After sub-package 1/3 the close button
        // takes the loading screen too.
        if (closeIt) {
            EXPECT_NE(runningScreen<Main_Screen>(), nullptr) << "the close button goes straight home";
        } else {
            EXPECT_NE(runningScreen<Loading_Screen>(), nullptr);
            EXPECT_EQ(AdWhichDisplay, 1);
        }
        EXPECT_FALSE(issubPopupOpen);
    }
}

// The first completion of Hard's seventh sub-package moves the position on
// to the eighth (puzzle number still 20) before the panel is built: its
// button still leads on, to the eighth's first puzzle, not to the packages.
TEST_F(PackageCompletionTest, HardsSeventhSubPackageLeadsOnToTheEighth) {
    setInt("level_info_1", 9);
    setInt("level_info_2", 9);
    setInt("level_info_3", 7);
    open(3, 7, 20);
    solve20();
    pressNext();
    ASSERT_NE(screen->packagePanel.next, nullptr);
    EXPECT_EQ(screen->packagePanel.next->getTag(), 0);
    tap(at(screen->packagePanel.next));
    advance(1.2);
    ASSERT_NE(runningPuzzle(), nullptr);
    EXPECT_EQ(lavel_int, 3);
    EXPECT_EQ(sub_level_int, 8);
    EXPECT_EQ(Sub_level_sub_int, 1);
}

TEST_F(PackageCompletionTest, CloseLeavesThroughTheLoadingScreen) {
    open(1, 3, 20);
    solve20();
    pressNext();
    tap(at(screen->packagePanel.close));
    advance(1.0);
    EXPECT_NE(runningScreen<Loading_Screen>(), nullptr);
    EXPECT_EQ(AdWhichDisplay, 1);
    EXPECT_FALSE(issubPopupOpen);
}

// With the desktop host: the captured panel lands in the player's pictures
// folder, the message names that file, and the share is over.
TEST_F(PackageCompletionTest, OnTheDesktopTheSharedPictureIsWhereThePlayerIsTold) {
    // Cleared first because the new host replaces the recording one this pointer refers to; a
    // later use would reach a destroyed object.
    host = nullptr;
    host::setHostActivity(std::make_unique<host::DesktopHost>());
    open(1, 3, 20);
    solve20();
    pressNext();
    tap(at(screen->packagePanel.share));
    step();
    ASSERT_EQ(backend().capturedFiles().size(), 1u);
    EXPECT_FALSE(isShareRunning);
    ASSERT_FALSE(backend().messageBoxes().empty());
    const auto& [title, text] = backend().messageBoxes().back();
    EXPECT_EQ(title, "Picture saved");
    const std::string prefix = "Your picture is in " + writableDir() + "Pictures/Quillimar-";
    // rfind() with start 0 can match only at the beginning, which makes this a starts-with check;
    // the rest of the file name is left open.
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    const std::string told = text.substr(std::string("Your picture is in ").size());
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // A file that cannot be read yields an empty string, so without this check two missing files
    // would pass as equal on the next comparison.
    EXPECT_GT(bytes(told).size(), 1000u) << "a real picture";
    EXPECT_EQ(bytes(told), bytes(backend().capturedFiles()[0]));
}

TEST_F(PackageCompletionTest, AShareAddsTenHintsOnce) {
    open(1, 3, 20);
    solve20();
    pressNext();
    // Taken after the completion's own reward, so the difference below is the share's ten alone.
    const int hints = getInt("hint_unit");
    tap(at(screen->packagePanel.share));
    EXPECT_TRUE(isShareRunning);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"showLoadingBar"}));
    EXPECT_TRUE(screen->touch_lock);
    step();  // the capture is taken with the next frame
    ASSERT_EQ(backend().capturedFiles().size(), 1u);
    EXPECT_EQ(backend().capturedFiles()[0], writableDir() + "Saved_Image.png");
    EXPECT_EQ(host->calls, (std::vector<std::string>{"showLoadingBar",
                                                     "sharePhoto " + writableDir() + "Saved_Image.png"}));
    EXPECT_TRUE(isShareRunning) << "until the host reports the end";
    host::saveShareCallback();
    EXPECT_FALSE(isShareRunning);
    advance(0.9);
    EXPECT_EQ(getInt("hint_unit"), hints) << "the reward comes 1.0 s after the capture";
    advance(0.2);
    EXPECT_EQ(getInt("hint_unit"), hints + 10);
    EXPECT_EQ(game::hintBalance(), hints + 10);
    // After the reward the panel changes to the look of the repeat form: second picture,
    // congratulations, the next button at (315, 290) and no share, which leaves no button for
    // another reward.
    EXPECT_EQ(screen->packagePanel.image->getTextureName(), "Package_complate_2.png");
    EXPECT_TRUE(screen->packagePanel.congrats->isVisible());
    EXPECT_TRUE(screen->packagePanel.complete->isVisible());
    EXPECT_EQ(screen->packagePanel.next->getPosition(), engine::Vec2(315, 290));
    EXPECT_FALSE(screen->packagePanel.share->isVisible());
    advance(2.0);
    EXPECT_EQ(backend().capturedFiles().size(), 1u);
    EXPECT_EQ(getInt("hint_unit"), hints + 10) << "one reward per share";
}

TEST_F(PackageCompletionTest, ButtonsWaitWhileAShareRuns) {
    open(1, 3, 20);
    solve20();
    pressNext();
    isShareRunning = true;  // a host that has not reported the end yet
    // Both taps must be dropped: after 1.5 s the same screen runs and the panel is still active.
    // The same tap works once shareDone() has cleared the flag.
    tap(at(screen->packagePanel.next));
    tap(at(screen->packagePanel.close));
    advance(1.5);
    EXPECT_EQ(runningPuzzle(), screen);
    EXPECT_EQ(screen->action_int, 60);
    CommanBridge::getInstance()->shareDone();
    tap(at(screen->packagePanel.next));
    advance(1.2);
    EXPECT_NE(runningPuzzle(), screen);
}

TEST_F(PackageCompletionTest, AFailedCaptureGivesNothingAndFreesThePanel) {
    open(1, 3, 20);
    solve20();
    pressNext();
    const int hints = getInt("hint_unit");
    // A writable folder that cannot exist: its parent is a plain file.
    std::ofstream(writableDir() + "blocker") << "x";
    // Changed only now, so that opening and solving still had a good folder and the capture is the
    // first thing to fail.
    engine::setWritablePath(writableDir() + "blocker/captures/");
    tap(at(screen->packagePanel.share));
    EXPECT_TRUE(isShareRunning);
    step();
    EXPECT_TRUE(backend().capturedFiles().empty());
    EXPECT_FALSE(isShareRunning) << "which also ends the loading indicator";
    EXPECT_EQ(host->calls, (std::vector<std::string>{"showLoadingBar"}));
    // Longer than the 1.0 s after which a successful share pays, so a late reward would show.
    advance(2.0);
    EXPECT_EQ(getInt("hint_unit"), hints);
    EXPECT_EQ(screen->packagePanel.image->getTextureName(), "Package_complate_1.png");
    EXPECT_TRUE(screen->packagePanel.share->isVisible()) << "the share can be tried again";
    tap(at(screen->packagePanel.next));
    advance(1.2);
    EXPECT_NE(runningPuzzle(), screen);
    EXPECT_EQ(Sub_level_sub_int, 1);
}

TEST_F(PackageCompletionTest, TheBackKeyOnThePanelGoesOnLikeNext) {
    open(1, 3, 20);
    solve20();
    pressNext();
    director().dispatchKey(engine::KeyCode::Back, true);
    director().dispatchKey(engine::KeyCode::Back, false);
    advance(1.2);
    ASSERT_NE(runningPuzzle(), nullptr);
    EXPECT_NE(runningPuzzle(), screen);
    EXPECT_EQ(sub_level_int, 4);
    EXPECT_EQ(Sub_level_sub_int, 1);
}

}  // namespace
}  // namespace completiontest
