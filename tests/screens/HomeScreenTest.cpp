// The home screen through its real touches in simulated time.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScreenFixture.h"
#include "app/Loading_Screen.h"
#include "app/SavedState.h"
#include "daily/DailyState.h"
#include "daily/daily_puzzle.h"
#include "engine/Services.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "host/CommanBridge.h"
#include "puzzle/play_area.h"
#include "quests/PlayServiceBridge.h"
#include "screens/level_Screen.h"
#include "ui/Navigator.h"

namespace screentest {
namespace {

using engine::Vec2;

class HomeScreenTest : public ScreenFixture {};

// Allows 0.01 on each axis, so float rounding left by a finished move does not fail a case. Both
// axes are checked even if the first one is off.
void expectAt(const engine::Node* node, Vec2 expected) {
    EXPECT_NEAR(node->getPositionX(), expected.x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), expected.y, 0.01f);
}

TEST_F(HomeScreenTest, FreshInstallation) {
    app::writeFirstRunDefaults();
    Main_Screen* home = openHome();
    ASSERT_NE(home, nullptr);

    for (int i = 1; i <= 3; ++i) EXPECT_EQ(home->packageProgress(i)->getString(), "0/8") << "package " << i;

    // Daily puzzle 1 open with empty stars; 2 and 3 locked.
    EXPECT_EQ(home->dailyButton(1)->getTag(), 1);
    // An unrated puzzle has the three outlines only; filled stars are not even present as hidden
    // children.
    EXPECT_EQ(
        childPictures(home->dailyButton(1)),
        (std::vector<std::string>{"level_penal_star.png", "level_penal_star.png", "level_penal_star.png"}));
    // The tag carries the state: an open button has its own puzzle number as tag, a locked one has
    // kLockedTag instead.
    for (int k = 2; k <= 3; ++k) {
        EXPECT_EQ(home->dailyButton(k)->getTag(), Main_Screen::kLockedTag);
        EXPECT_EQ(childPictures(home->dailyButton(k)),
                  (std::vector<std::string>{"LOCK.png", "daily_level_black.png"}));
        // Opacity goes up to 255, so 170 leaves the picture two thirds opaque.
        EXPECT_EQ(home->dailyButton(k)->getChildren()[1]->getOpacity(), 170);
    }

    // The music is started, silent.
    const auto& asked = engine::requestedResourceNames();
    // The request is checked by name because a volume of 0 alone would also hold if no music had
    // been started.
    EXPECT_NE(std::find(asked.begin(), asked.end(), "bg_music.mp3"), asked.end());
    EXPECT_EQ(engine::getBackgroundMusicVolume(), 0.0f);

    // The tap itself sets the three globals, before any time passes; the puzzle screen is expected
    // only after the 0.6 s that follow.
    tapNode(home->playButton());
    EXPECT_EQ(lavel_int, 1);
    EXPECT_EQ(sub_level_int, 1);
    EXPECT_EQ(Sub_level_sub_int, 1);
    advance(0.6);
    EXPECT_NE(runningScreen<play_area>(), nullptr);
}

// Saved progress and what Play should make of it. A non-zero levelInfo entry is one more than the
// finished sub-packages, so 5 reads "4/8" and 9 reads "8/8", while 0 and 1 both read "0/8". L, S
// and P are the expected lavel_int, sub_level_int and Sub_level_sub_int.
struct ProgressCase {
    const char* name;
    int levelInfo[3];
    int unlockedPuzzle;  // "Save_Format_Int_L_S_1_1001" of the continued sub-package
    const char* texts[3];
    int L, S, P;
};

class PlayContinues : public HomeScreenTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(PlayContinues, AtTheProgressPoint) {
    const ProgressCase& c = GetParam();
    // Zeros are stored too, so these cases cover a saved 0 rather than a key that is absent.
    for (int i = 1; i <= 3; ++i) setInt(game::formatKey("level_info_%d", i), c.levelInfo[i - 1]);
    // The key is built from the expected L and S, so the value belongs to the sub-package Play
    // should pick: TwoPackagesDone stores 12 under "Save_Format_Int_3_4_1_1001". With 0 nothing is
    // stored, and puzzle 1 is expected.
    if (c.unlockedPuzzle != 0)
        setInt(game::formatKey("Save_Format_Int_%d_%d_%d_%d", c.L, c.S, 1, 1001), c.unlockedPuzzle);

    Main_Screen* home = openHome();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(home->packageProgress(i)->getString(), c.texts[i - 1]) << "package " << i;

    tapNode(home->playButton());
    advance(0.6);
    EXPECT_EQ(lavel_int, c.L);
    EXPECT_EQ(sub_level_int, c.S);
    EXPECT_EQ(Sub_level_sub_int, c.P);
    EXPECT_NE(runningScreen<play_area>(), nullptr);
}

// Play picks the first package that is not full. With {9, 1, 0} package 1 is full, so it goes to
// package 2, sub-package 1, puzzle 1; {9, 0, 0} must give the same. The name field becomes the
// test's suffix, so it must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Progress, PlayContinues,
    ::testing::Values(ProgressCase{"NothingStored", {0, 0, 0}, 0, {"0/8", "0/8", "0/8"}, 1, 1, 1},
                      ProgressCase{"FourSubPackagesDone", {5, 0, 0}, 0, {"4/8", "0/8", "0/8"}, 1, 5, 1},
                      ProgressCase{"PuzzleSevenUnlocked", {3, 0, 0}, 7, {"2/8", "0/8", "0/8"}, 1, 3, 7},
                      ProgressCase{"PackageOneDoneMovesOn", {9, 1, 0}, 0, {"8/8", "0/8", "0/8"}, 2, 1, 1},
                      ProgressCase{"PackageTwoNotYetOpened", {9, 0, 0}, 0, {"8/8", "0/8", "0/8"}, 2, 1, 1},
                      ProgressCase{"TwoPackagesDone", {9, 9, 4}, 12, {"8/8", "8/8", "3/8"}, 3, 4, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScreenTest, EntranceEndsInPlaceWithItsEases) {
    show(Main_Screen::createScene());
    auto* home = runningScreen<Main_Screen>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->touchEnabled());

    // 1.1 s: title_1's back-in ease first grows past its jump to 2.0; bar
    // button 6 still waits 300 below its place (until 1.6 s).
    advance(1.1);
    EXPECT_GT(home->title1()->getScale(), 2.0f);
    // The second title has not begun to grow at this point, hence the exact comparison with 0.
    EXPECT_EQ(home->title()->getScale(), 0.0f);
    expectAt(home->barButton(6), {580, 105 - 300});
    EXPECT_LT(home->barButton(1)->getPositionY(), 105.0f);
    // Touches come on while the entrance is still running; they do not wait for the last button to
    // arrive.
    EXPECT_TRUE(home->touchEnabled());

    // 1.45 s: package button 1's elastic ease overshoots its end point.
    advance(0.35);
    EXPECT_GT(home->packageButton(1)->getPositionX(), 155.0f);

    // Brings the total to 2.55 s, by which time each move and ease checked below has ended.
    advance(1.1);
    expectAt(home->playButton(), {320, 525});
    expectAt(home->packageButton(1), {155, 365});
    expectAt(home->packageButton(2), {490, 365});
    expectAt(home->packageButton(3), {310, 255});
    EXPECT_EQ(home->packageButton(3)->getScale(), 1.0f);
    // The six places are 105 apart, from 55 to 580. Buttons 7 and 8 are not part of this row and
    // are checked on their own.
    const float barX[6] = {55, 160, 265, 370, 475, 580};
    for (int j = 1; j <= 6; ++j) expectAt(home->barButton(j), {barX[j - 1], 105});
    expectAt(home->barButton(7), {-200, 1070});
    expectAt(home->barButton(8), {580, 1070});
    EXPECT_EQ(home->title()->getScale(), 1.0f);
    EXPECT_EQ(home->title1()->getScale(), 1.0f);
}

TEST_F(HomeScreenTest, TouchesWaitForTheFirstSecond) {
    show(Main_Screen::createScene());
    auto* home = runningScreen<Main_Screen>();
    // A tap at 0.9 s is dropped, not kept for later: 1.6 s on, still no panel has opened. The same
    // tap then works, so only its timing was at fault.
    advance(0.9);
    tapNode(home->barButton(8));
    advance(1.6);
    EXPECT_EQ(home->popupCode(), 0);
    EXPECT_FALSE(issubPopupOpen);

    tapNode(home->barButton(8));
    advance(0.4);
    EXPECT_EQ(home->popupCode(), Main_Screen::kDailyPanel);
    EXPECT_TRUE(issubPopupOpen);
}

TEST_F(HomeScreenTest, TitleTapSqueezesBothTitlesAndPausesTouches) {
    Main_Screen* home = openHome();
    tapNode(home->title());
    // The tap turns touches off at once. The bar tap at 0.2 s therefore does nothing, and by 0.65
    // s touches are back and the scale is 1.0 again.
    EXPECT_FALSE(home->touchEnabled());
    advance(0.2);
    EXPECT_NEAR(home->title()->getScale(), 0.9f, 0.001f);
    EXPECT_NEAR(home->title1()->getScale(), 0.9f, 0.001f);
    tapNode(home->barButton(8));
    advance(0.45);
    EXPECT_EQ(home->popupCode(), 0);
    EXPECT_TRUE(home->touchEnabled());
    EXPECT_EQ(home->title()->getScale(), 1.0f);
}

TEST_F(HomeScreenTest, NoTouchWorksWhileTheShopIsOpen) {
    Main_Screen* home = openHome();
    Shop_open = true;
    tapNode(home->barButton(8));
    tapNode(home->playButton());
    tapNode(home->packageButton(1));
    advance(1.0);
    EXPECT_EQ(runningScreen<Main_Screen>(), home);
    EXPECT_EQ(home->popupCode(), 0);
    EXPECT_FALSE(issubPopupOpen);
    // Shop_open blocks the taps by itself, without turning touches off, so clearing it is enough
    // to make the next tap work.
    EXPECT_TRUE(home->touchEnabled());

    Shop_open = false;
    tapNode(home->barButton(8));
    advance(0.4);
    EXPECT_TRUE(issubPopupOpen);
}

TEST_F(HomeScreenTest, PackageButtonGoesThroughTheLoadingScreen) {
    setInt("level_info_1", 1);
    Main_Screen* home = openHome();
    tapNode(home->packageButton(2));
    EXPECT_EQ(lavel_int, 2);
    EXPECT_EQ(AdWhichDisplay, 1);
    // Touches stay off from the tap on, so no other button can act while the loading screen is on
    // its way.
    EXPECT_FALSE(home->touchEnabled());
    advance(0.6);
    ASSERT_NE(runningScreen<Loading_Screen>(), nullptr);
    // The loading screen ends on the package screen of package 2.
    advance(3.0);
    auto* package = runningScreen<level_Screen>();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->title()->getString(), "Normal");
    EXPECT_EQ(lavel_int, 2);
}

TEST_F(HomeScreenTest, DailyPanelLockPanelAndBackKey) {
    Main_Screen* home = openHome();
    // The height at which a closed panel waits; an open one stands at 0.
    const float parked = 2336.0f;
    expectAt(home->dailyPanel(), {0, parked});

    tapNode(home->barButton(8));
    advance(0.3 + 0.5 + 0.1);
    EXPECT_TRUE(issubPopupOpen);
    expectAt(home->dailyPanel(), {0, 0});

    // A locked daily puzzle opens the lock panel over the daily panel.
    advance(1.0);
    tapNode(home->dailyButton(2));
    // The code changes at the tap, before the lock panel has finished moving in.
    EXPECT_EQ(home->popupCode(), Main_Screen::kDailyLock);
    ASSERT_NE(home->dailyLockPanel(), nullptr);
    advance(0.6);
    expectAt(home->dailyLockPanel(), {0, 0});
    EXPECT_EQ(childPictures(home->dailyLockPanel())[1], "daily_lock_2.png");

    // Back closes only the lock panel.
    pressBack();
    advance(0.5 + 0.5 + 0.1);
    // The code returns to kDailyPanel, not to 0, which is why a later back press closes the daily
    // panel instead of asking to exit.
    EXPECT_EQ(home->popupCode(), Main_Screen::kDailyPanel);
    expectAt(home->dailyLockPanel(), {0, parked});
    expectAt(home->dailyPanel(), {0, 0});
    EXPECT_TRUE(issubPopupOpen);

    // The lock panel again, left through its OK button this time; a new one
    // replaces the old.
    tapNode(home->dailyButton(3));
    advance(0.6);
    EXPECT_EQ(childPictures(home->dailyLockPanel())[1], "daily_lock_3.png");
    int panels = 0;
    for (const auto& child : home->getChildren())
        panels += dynamic_cast<engine::Layer*>(child.get()) != nullptr;
    // The closed lock panel stays a child, parked, until the next one takes its place. If it were
    // left behind as well, the count would be 4.
    EXPECT_EQ(panels, 3);  // daily, services and one lock panel
    advance(0.3);
    tapNode(home->dailyLockOkButton());
    advance(0.5 + 0.5 + 0.1);
    EXPECT_EQ(home->popupCode(), Main_Screen::kDailyPanel);
    expectAt(home->dailyLockPanel(), {0, parked});

    // Back again closes the daily panel; with nothing open it asks the host
    // for its exit dialog.
    pressBack();
    advance(1.1);
    EXPECT_FALSE(issubPopupOpen);
    expectAt(home->dailyPanel(), {0, parked});
    // The press that closed the panel must not also reach the host, so the single call expected
    // below comes from the next press.
    EXPECT_TRUE(host->calls.empty());
    pressBack();
    EXPECT_EQ(host->calls, (std::vector<std::string>{"showExitPop"}));
    EXPECT_EQ(runningScreen<Main_Screen>(), home);
}

// One bar button and its effect. hostCall is compared as a prefix, so the end of a link is left
// unchecked.
struct BarCase {
    int button;
    const char* hostCall;  // the start of the host call or the link opened ("open URL"), or
    const char* opens;     // the screen that replaces this one, or "" for none
};

class BarButtons : public HomeScreenTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarButtons, Act) {
    const BarCase& c = GetParam();
    PlayServiceBridge::getInstance()->connect();
    Main_Screen* home = openHome();
    tapNode(home->barButton(c.button));
    EXPECT_TRUE(home->tapLocked());
    advance(0.6);
    if (*c.hostCall != '\0') {
        // Host calls come first and opened links after them, so the last entry is the latest link
        // if there was one, otherwise the latest host call.
        std::vector<std::string> effects = host->calls;
        for (const auto& url : backend().openedURLs()) effects.push_back("open " + url);
        ASSERT_FALSE(effects.empty()) << c.hostCall;
        // rfind with position 0 can match only at the very start, which makes this a starts-with
        // test.
        EXPECT_EQ(effects.back().rfind(c.hostCall, 0), 0u) << effects.back();
    }
    if (*c.opens != '\0') {
        auto* scene = director().getRunningScene();
        ASSERT_TRUE(scene != nullptr && scene->getChildrenCount() > 0);
        EXPECT_STREQ(scene->getChildren().front()->typeName(), c.opens);
    } else {
        // The lock is read only here, where home is known to be still running; in the other branch
        // another screen has replaced it. It is gone by 1.1 s after the tap.
        EXPECT_EQ(runningScreen<Main_Screen>(), home);
        advance(0.5);
        EXPECT_FALSE(home->tapLocked());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bar, BarButtons,
    ::testing::Values(BarCase{1, "", "Setting_view"},
                      BarCase{2, "open https://play.google.com/store/apps/developer?id=", ""},
                      BarCase{3, "open https://www.facebook.com/", ""},
                      BarCase{4, "ShareGameLink https://play.google.com/store/apps/details?id=", ""}),
    [](const auto& info) { return "Button" + std::to_string(info.param.button); });

TEST_F(HomeScreenTest, ShareUnlocksItsAchievementAndBlocksTheBarWhileRunning) {
    PlayServiceBridge::getInstance()->connect();
    Main_Screen* home = openHome();
    tapNode(home->barButton(4));
    // Checked with no time advanced, so the unlock has to happen in the tap itself.
    EXPECT_EQ(services->unlocked(), (std::vector<std::string>{"Share It"}));
    // Lets the tap lock run out, so that only isShareRunning can stop the next tap. A tap stopped
    // this way must not take the lock either.
    advance(1.1);

    isShareRunning = true;
    tapNode(home->barButton(8));
    advance(0.5);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_FALSE(home->tapLocked());
}

TEST_F(HomeScreenTest, OpenDailyPuzzleChoosesItsLevel) {
    Main_Screen* home = openHome();
    tapNode(home->barButton(8));
    advance(1.1);
    tapNode(home->dailyButton(1));
    // The choice is recorded at the tap. The panel then counts as closed within 0.5 s, and the
    // puzzle screen is running by 1.1 s.
    EXPECT_EQ(home->popupCode(), Main_Screen::kOpenDaily);
    EXPECT_EQ(daily_level, 1);
    advance(0.5);
    EXPECT_FALSE(issubPopupOpen);
    advance(0.6);
    EXPECT_NE(runningScreen<daily_puzzle>(), nullptr);
}

TEST_F(HomeScreenTest, ServicesPanelFollowsTheSignInState) {
    Main_Screen* home = openHome();
    tapNode(home->barButton(5));
    advance(0.5 + 0.5 + 0.1);
    EXPECT_TRUE(issubPopupOpen);
    expectAt(home->servicesPanel(), {0, 0});
    EXPECT_EQ(home->signButton()->getTextureName(), "Sign-in_Btn.png");
    EXPECT_EQ(home->signButton()->getTag(), Main_Screen::kSignedOutTag);

    // Signed out: the achievements request is dropped by the bridge.
    tapNode(home->achievementsButton());
    // Waits out the 0.8 s tap lock, as do the later pauses; a shorter one would lose the next tap.
    advance(0.9);
    tapNode(home->signButton());
    advance(0.1);
    EXPECT_EQ(home->signButton()->getTextureName(), "Sign-Out_Btn.png");
    EXPECT_EQ(home->signButton()->getTag(), Main_Screen::kSignedInTag);
    advance(0.8);
    tapNode(home->leaderboardsButton());
    advance(0.9);
    tapNode(home->signButton());
    advance(0.9);
    EXPECT_EQ(home->signButton()->getTextureName(), "Sign-in_Btn.png");

    // Score submissions are filtered out so that the exact order of the panel's own requests can
    // be compared. No achievements call appears, since that tap came while signed out.
    std::vector<std::string> calls;
    for (const auto& c : services->calls)
        if (c.rfind("submit", 0) != 0) calls.push_back(c);
    EXPECT_EQ(calls, (std::vector<std::string>{"signIn", "showAllLeaderboards", "signOut"}));

    // A tap within the 0.8 s lock is ignored; then the close button closes.
    tapNode(home->servicesCloseButton());
    // No time passes after the close tap, so its lock is still held. Had this tap counted, the
    // last call would be a second "signIn".
    tapNode(home->signButton());
    advance(1.1);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_EQ(services->calls.back(), "signOut");
    // This panel parks below the screen, unlike the daily panels, which park above it.
    expectAt(home->servicesPanel(), {0, -2500});
}

// Saved progress of packages 2 and 3, and whether the daily puzzle with the same number should be
// open.
struct UnlockCase {
    int levelInfo2, levelInfo3;
    bool open2, open3;
};

class DailyUnlock : public HomeScreenTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(DailyUnlock, ByPackageProgress) {
    const UnlockCase& c = GetParam();
    setInt("level_info_2", c.levelInfo2);
    setInt("level_info_3", c.levelInfo3);
    Main_Screen* home = openHome();
    EXPECT_EQ(home->dailyButton(2)->getTag() != Main_Screen::kLockedTag, c.open2);
    EXPECT_EQ(home->dailyButton(3)->getTag() != Main_Screen::kLockedTag, c.open3);
    // daily_unlock is indexed by puzzle number and must agree with the button's tag.
    EXPECT_EQ(daily_unlock[2] == 1, c.open2);
    EXPECT_EQ(daily_unlock[3] == 1, c.open3);
}

// Puzzle 2 opens from a value of 2 and puzzle 3 from a value of 3, each by its own package: {1, 2}
// opens neither, {2, 2} only puzzle 2, and {1, 3} only puzzle 3.
INSTANTIATE_TEST_SUITE_P(Thresholds, DailyUnlock,
                         ::testing::Values(UnlockCase{0, 0, false, false}, UnlockCase{1, 2, false, false},
                                           UnlockCase{2, 2, true, false}, UnlockCase{1, 3, false, true},
                                           UnlockCase{9, 9, true, true}));

// The first openHome() is needed for its effect: it opens both puzzles while progress suffices.
// The second finds progress at 0, below both thresholds, and must still show them open.
TEST_F(HomeScreenTest, AnOpenedDailyPuzzleStaysOpen) {
    setInt("level_info_2", 2);
    setInt("level_info_3", 3);
    openHome();
    setInt("level_info_2", 0);
    setInt("level_info_3", 0);
    Main_Screen* home = openHome();
    EXPECT_EQ(home->dailyButton(2)->getTag(), 2);
    EXPECT_EQ(home->dailyButton(3)->getTag(), 3);
}

struct StarCase {
    int rating;
    std::vector<std::string> pictures;  // outline, filled per slot; "!" = hidden
};

class DailyStars : public HomeScreenTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(DailyStars, ShowTheStoredRating) {
    // The rating has to be stored before the screen opens, because the pictures are read straight
    // afterwards.
    setInt("Last_Date_118114_10", GetParam().rating);
    Main_Screen* home = openHome();
    EXPECT_EQ(childPictures(home->dailyButton(1)), GetParam().pictures);
}

const std::string kOutline = "level_penal_star.png";
const std::string kFilled = "level_penal_star_1.png";

// Any rating above 0 gives each slot an outline and a filled star, six pictures in all, with the
// unearned filled stars hidden: rating 1 hides those of slots 2 and 3. Rating 4 shows all three,
// but the middle slot uses its own pair of pictures.
INSTANTIATE_TEST_SUITE_P(
    Ratings, DailyStars,
    ::testing::Values(StarCase{0, {kOutline, kOutline, kOutline}},
                      StarCase{1, {kOutline, kFilled, kOutline, kFilled + "!", kOutline, kFilled + "!"}},
                      StarCase{3, {kOutline, kFilled, kOutline, kFilled, kOutline, kFilled}},
                      StarCase{4,
                               {kOutline, kFilled, "level_penal_star_1_1.png", "level_penal_star_1_2.png",
                                kOutline, kFilled}}));

}  // namespace
}  // namespace screentest
