// The daily puzzle screen on its own level file (data/Daily.plist: the
// folded days 118214 and 118114, three 3 x 3 puzzles each whose words are
// their rows), in simulated time: the day it reads, what its build leaves
// out, the gift of a first completion, the day keys of the completion, its
// two panel buttons, the video poll and the home screen's daily panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "ads/AdNetwork.h"
#include "ads/DemoAds.h"
#include "app/SavedState.h"
#include "daily/DailyState.h"
#include "daily/daily_puzzle.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "puzzle/PlayView.h"
#include "screens/Shop_Screen.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"

namespace screentest {
namespace {

// Drives the daily puzzle like a player: the helpers turn tiles, buttons and popups into points to
// tap and then let simulated time run until the animations are over. The waits are part of the
// test, because a tap sent too early is ignored.
class DailyPuzzle : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Done before and after each test, because the video tests change the ad network's state
        // and it would carry over.
        ads::resetAdNetwork();
        game::setLevelInfoPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/Daily.plist");
        app::writeFirstRunDefaults();
        // Set after the first-run defaults so that it overrides them. The balance of 10 is the
        // starting point for the sums in the tests below.
        setInt("hint_unit", 10);
    }
    void TearDown() override {
        // The scene owns the screen, so the pointer is dropped before the base class takes the
        // scene down.
        screen = nullptr;
        ScreenFixture::TearDown();
        ads::resetAdNetwork();
    }

    // A new daily puzzle screen for puzzle `level` of the day (month as the
    // calendar has it, 1..12), on screen and taking taps.
    daily_puzzle* openDaily(int level, int month = 1, int date = 14) {
        // The globals are set before the scene is made, because the screen picks its day and
        // puzzle from them while it is being built. The month goes in unfolded; folding it is the
        // screen's own work.
        daily_level = level;
        daily_year = 118;
        daily_month = month;
        daily_date = date;
        show(ui::makeScene<daily_puzzle>());
        // Lets the opening animation finish; before that the board does not take taps.
        advance(3.0);
        screen = runningScreen<daily_puzzle>();
        return screen;
    }

    // A node's position is given in its parent's space while taps are given in world space. The
    // node must therefore have a parent.
    static engine::Vec2 at(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Uses the cell's home position and not the tile's current one, so it still names the same
    // place after tiles have moved. Cells count from 1, row by row from the top.
    engine::Vec2 cellPoint(int q) const {
        return screen->board.layer->convertToWorldSpace(screen->board.homePositions[size_t(q)]);
    }
    // Word j is row j of the grid; rows are found top first, so nothing falls.
    void traceWord(int j) {
        // Word 0 covers cells 1 to 3, word 1 cells 4 to 6 and word 2 cells 7 to 9.
        trace({cellPoint(3 * j + 1), cellPoint(3 * j + 2), cellPoint(3 * j + 3)});
        advance(1.1);
    }
    // A one-letter miss on the bottom row's first tile.
    void miss() {
        // Cell 7 belongs to the row found last, so the tile is still there whenever solveWith asks
        // for a miss.
        tap(cellPoint(7));
        advance(0.6);
    }
    // Solves with `attempts` attempts (misses first) and waits until the
    // praise word has been typed and what follows it is in place.
    void solveWith(int attempts = 3) {
        // Three words take three attempts, so only the attempts above three are misses: 5 gives i
        // = 3 and 4, two misses. A number below 3 acts like 3.
        for (int i = 3; i < attempts; ++i) miss();
        for (int j = 0; j < 3; ++j) traceWord(j);
        advance(3.5);
    }
    void tapBar(int number) {
        // Takes the button's place from the layout table and not from its node. A number that is
        // not in the table taps nothing.
        for (const auto& bar : puzzle::kBarButtons)
            if (bar.number == number) tap(ui::viewPoint(bar.x, bar.y));
    }
    // Opens box `i` and takes the gift with the get button; waits until the
    // completion panel is in place and taking taps.
    int takeGift(int i) {
        // Which box holds which gift varies with the clock, so the value is read before the tap
        // and returned for the caller to work out the new balance.
        const int value = screen->gift.gifts[i]->getTag();
        tap(at(screen->gift.boxes[i]));
        // The get button appears 2.0 s after a box is chosen; tapping it earlier does nothing.
        advance(2.1);
        tap(at(screen->gift.getButton));
        // Covers the popup leaving, the pause after it and the completion panel growing in.
        advance(0.5 + 0.8 + 1.1);
        return value;
    }
    void tapPanel(int tag) { tap(at(screen->completion.buttons[tag])); }
    // The popup exists from the moment it is built, so being shown is judged by its layer resting
    // exactly at the game layer's place. The first condition keeps layer() from being asked of a
    // popup that was not built.
    bool giftShown() const {
        return screen->gift.popup && screen->gift.popup.layer()->getPosition() ==
                                         engine::Vec2(GameLayerPositionX, GameLayerPositionY);
    }
    static std::string ratingKey(int level) { return daily::ratingKey(level); }

    daily_puzzle* screen = nullptr;
};

// --- The day and the build ---------------------------------------------------------------------

struct DayCase {
    int month;        // as the calendar has it
    int foldedMonth;  // what the screen reads
    const char* title;
};

class DailyDay : public DailyPuzzle, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DailyDay, TheMonthIsFoldedToChooseTheDay) {
    const DayCase& c = GetParam();
    ASSERT_NE(openDaily(2, c.month), nullptr);
    EXPECT_EQ(daily_year, 118);
    // The screen writes the folded month back into the global, so keys built from it later agree
    // with the day that was read.
    EXPECT_EQ(daily_month, c.foldedMonth);
    EXPECT_EQ(daily_date, 14);
    EXPECT_EQ(screen->header_name, c.title);
    EXPECT_EQ(screen->hud.titleLabel->getString(), c.title);
    EXPECT_EQ(screen->model.main_word_count, 3);
}

// The month is taken mod 4 and a result of 0 counts as 1, so several calendar months share one day
// of the level file: May and August both read 118114.
INSTANTIATE_TEST_SUITE_P(Months, DailyDay,
                         ::testing::Values(DayCase{2, 2, "Day 118214 puzzle 2"},    // 14 February
                                           DayCase{6, 2, "Day 118214 puzzle 2"},    // 14 June: 6 mod 4 = 2
                                           DayCase{8, 1, "Day 118114 puzzle 2"},    // 14 August: 8 mod 4 = 0
                                           DayCase{5, 1, "Day 118114 puzzle 2"}));  // 14 May

TEST_F(DailyPuzzle, AMissingDayIsAnEmptyBoardWithALogLine) {
    // Year 118, month 3 and day 9 are joined without padding, which gives 11839 in the log line.
    // The screen must come up even so, with no words on its board.
    ASSERT_NE(openDaily(1, 3, 9), nullptr);
    EXPECT_EQ(screen->model.main_word_count, 0);
    EXPECT_TRUE(logged("daily_puzzle: no daily puzzle 1 of day 11839"));
}

TEST_F(DailyPuzzle, TheBuildHasHelpFirstAndNoneOfThePackageParts) {
    // Set beforehand, so that a screen that cleared or rewrote the flag would be noticed at the
    // end.
    setInt("Is_Used_Help", 1);
    ASSERT_NE(openDaily(1), nullptr);
    EXPECT_EQ(screen->hud.barButtons[1]->getTag(), puzzle::kHelpButtonTag);
    EXPECT_EQ(screen->hud.barButtons[1]->getTextureName(), "play_area_btn_6.png");
    EXPECT_EQ(screen->hud.barLabels[1]->getString(), "Help");
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(screen->hud.barLabels[n]->getStyle().fontSize, 30.0f) << n;
    EXPECT_EQ(screen->hud.hintCounter->getPosition(), engine::Vec2(113, 18));
    EXPECT_EQ(screen->hud.hintCounter->getString(), "(10)");
    // Slots for parts the daily puzzle does not have are null, so code that is shared with the
    // package puzzle must test them before use.
    EXPECT_EQ(screen->hud.barButtons[7], nullptr);
    EXPECT_EQ(screen->hud.barLabels[7], nullptr);
    EXPECT_EQ(screen->hud.allFoundBadge, nullptr);
    EXPECT_EQ(screen->hud.undu_penal, nullptr);
    EXPECT_EQ(screen->hud.questNotice, nullptr);
    EXPECT_FALSE(screen->wordsList.popup);
    EXPECT_EQ(screen->hud.titleLabel->getStyle().fontSize, 50.0f);
    EXPECT_EQ(getInt("Is_Used_Help"), 1);  // left alone
    EXPECT_FALSE(screen->isScheduled("Timer_Start"));

    // Help opens the help chooser.
    tapBar(1);
    advance(1.2);
    // The value 50 stands for the open help chooser; the back-key test below relies on the same
    // value.
    EXPECT_EQ(screen->action_int, 50);
    EXPECT_TRUE(issubPopupOpen);
}

TEST_F(DailyPuzzle, TheBackKeyDoesNothingTheBackButtonGoesHome) {
    ASSERT_NE(openDaily(1), nullptr);
    pressBack();
    advance(1.5);
    EXPECT_EQ(runningScreen<daily_puzzle>(), screen);
    EXPECT_FALSE(issubPopupOpen);

    // Also with a popup open: the help chooser stays.
    tapBar(1);
    advance(1.2);
    pressBack();
    advance(1.5);
    EXPECT_EQ(screen->action_int, 50);
    EXPECT_TRUE(issubPopupOpen);
    // The chooser is closed first, so that the tap on the back button meets the screen and not an
    // open popup.
    tap(at(screen->popups.chooserClose));
    advance(1.2);

    tap(at(screen->hud.backButton));
    advance(0.5 + 0.6);
    EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
}

TEST_F(DailyPuzzle, TilesKeepTheirDrawingOrderThroughUndoAndReset) {
    ASSERT_NE(openDaily(1), nullptr);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(screen->board.tiles[size_t(k)].box->getLocalZOrder(), 5) << k;
    traceWord(0);
    // The tiles of a found word are raised from 5 to 10. The loop at the end expects that 10
    // still, after undo and reset: both bring the tiles back without lowering them, so found and
    // unfound tiles can differ in order on a full board.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(screen->board.tiles[size_t(k)].box->getLocalZOrder(), 10) << k;
    tapBar(2);  // undo
    advance(2.0);
    ASSERT_EQ(screen->board.found_word_count, 0);
    // Tile 5 was not touched, so having the same scale shows that tile 1 is back to full size.
    EXPECT_EQ(screen->board.tiles[1].box->getScale(), screen->board.tiles[5].box->getScale());
    tapBar(3);  // reset
    advance(2.5);
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(screen->board.tiles[size_t(k)].box->getLocalZOrder(), k <= 3 ? 10 : 5) << k;
}

struct HintCase {
    const char* name;
    int storedRating;
    int balanceAfter;
};

class DailyHints : public DailyPuzzle, public ::testing::WithParamInterface<HintCase> {};

TEST_P(DailyHints, AHintCostsOnlyWhileThePuzzleHadNoRating) {
    const HintCase& c = GetParam();
    // The rating key of puzzle 3 on the folded day 118114. It has to be in the store before the
    // screen opens.
    setInt("Last_Date_118114_30", c.storedRating);
    ASSERT_NE(openDaily(3), nullptr);
    tapBar(5);
    advance(1.0);
    // The hint itself works in both cases and shows the first letter of word 0; only the price
    // differs. With no rating the balance goes from 10 to 9, with a rating of 2 it stays at 10.
    EXPECT_EQ(screen->board.revealedLetters[0], 1);
    EXPECT_EQ(game::hintBalance(), c.balanceAfter);
    EXPECT_EQ(getInt("Is_Used_Help"), 0);
}

// The names become part of the test names, where only letters and digits are accepted.
INSTANTIATE_TEST_SUITE_P(Ratings, DailyHints,
                         ::testing::Values(HintCase{"neverCompleted", 0, 9}, HintCase{"completed", 2, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyPuzzle, FindingWordsStoresNothingOfThePackagePuzzles) {
    ASSERT_NE(openDaily(1), nullptr);
    traceWord(0);
    EXPECT_EQ(getInt(game::kWordTotalKey), 0);
    // The record key of whichever package puzzle the globals name at this moment; a find in the
    // daily puzzle must not land there.
    EXPECT_EQ(getInt(game::puzzleRecordKey(lavel_int, sub_level_int, Sub_level_sub_int, 0)), 0);
    // A trace that is no listed word is a miss.
    trace({cellPoint(4), cellPoint(7)});
    advance(0.6);
    // The found row and the miss each count as an attempt, which makes 2, while the number of
    // found words stays at 1.
    EXPECT_EQ(screen->board.attempt_count, 2);
    EXPECT_EQ(screen->board.found_word_count, 1);
}

// --- The gift ---------------------------------------------------------------------------------

struct GiftCase {
    const char* name;
    int box;          // the box chosen, 0..2
    int panelButton;  // 2 home, 3 replay
};

class DailyGift : public DailyPuzzle, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(DailyGift, AFirstCompletionOffersTwoThreeAndFourAndKeepsTheOneChosen) {
    const GiftCase& c = GetParam();
    ASSERT_NE(openDaily(2), nullptr);
    // Three attempts for three words is the best result. It earns the rating 4 and the gifts 2, 3
    // and 4; the test that uses four attempts gets rating 3 and the gifts 1, 2 and 3.
    solveWith(3);
    ASSERT_TRUE(giftShown());
    EXPECT_EQ(screen->action_int, 70);
    EXPECT_TRUE(issubPopupOpen);
    // Sorted in a copy, because the order in the boxes is meant to vary while the set of values is
    // fixed.
    std::vector<int> values = screen->gift_values;
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{2, 3, 4}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(screen->gift.gifts[i]->getTag(), screen->gift_values[size_t(i)]);
        EXPECT_EQ(screen->gift.gifts[i]->getTextureName(),
                  "gift_hint_" + std::to_string(screen->gift_values[size_t(i)]) + ".png");
        // The gifts are in place but shrunk to nothing until the boxes open.
        EXPECT_EQ(screen->gift.gifts[i]->getScale(), 0.0f);
    }
    EXPECT_FALSE(screen->gift.rewardLabel->isVisible());
    EXPECT_FALSE(screen->gift.getButton->isVisible());
    // The completion is not stored while the gift is open; rating and hints are written together
    // further down.
    EXPECT_EQ(getInt(ratingKey(2)), 0);

    const int value = screen->gift.gifts[c.box]->getTag();
    // Taken before the tap, because the gift rises by 200 out of its box.
    const engine::Vec2 giftStart = screen->gift.gifts[c.box]->getPosition();
    tap(at(screen->gift.boxes[c.box]));
    EXPECT_EQ(screen->gift.boxes[c.box]->getTextureName(), "daily_bouns_box_1.png");
    advance(0.85);
    EXPECT_EQ(screen->gift.gifts[c.box]->getScale(), 1.5f);
    EXPECT_EQ(screen->gift.gifts[c.box]->getPosition(), giftStart + engine::Vec2(0, 200));
    EXPECT_FALSE(screen->gift.bonusLabel->isVisible());
    ASSERT_TRUE(screen->gift.rewardLabel->isVisible());
    EXPECT_EQ(screen->gift.rewardLabel->getTextureName(),
              "gift_hint_labal_" + std::to_string(value) + ".png");
    // Only one box can be chosen, and the get button waits 2.0 s.
    const int other = (c.box + 1) % 3;
    tap(at(screen->gift.boxes[other]));
    // Aimed at the button while it is still hidden. If this tap counted, the popup would leave and
    // the checks below would fail.
    tap(at(screen->gift.getButton));
    advance(1.0);
    EXPECT_EQ(screen->gift_hint_count, value);
    EXPECT_EQ(screen->gift.boxes[other]->getTextureName(), "daily_bouns_box.png");
    EXPECT_FALSE(screen->gift.getButton->isVisible());
    // Brings the time since the choice to 0.85 + 1.0 + 0.25 = 2.1 s, just past the wait of 2.0 s;
    // at 1.85 s the button was still hidden.
    advance(0.25);
    EXPECT_TRUE(screen->gift.getButton->isVisible());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(screen->gift.boxes[i]->getTextureName(), "daily_bouns_box_1.png") << i;
        // Each box carries the same tag after the reveal, including the two that were not chosen.
        EXPECT_EQ(screen->gift.boxes[i]->getTag(), 10) << i;
    }
    advance(0.5);
    // The gifts left behind are shown at normal size, the chosen one at 1.5, so the player sees
    // what the other boxes held.
    for (int i = 0; i < 3; ++i)
        if (i != c.box) {
            EXPECT_EQ(screen->gift.gifts[i]->getScale(), 1.0f) << i;
        }
    EXPECT_EQ(game::hintBalance(), 10);  // not yet stored

    tap(at(screen->gift.getButton));
    advance(0.5 + 0.55);
    // The popup is parked above the visible area and not destroyed. At this moment the completion
    // panel must still have no size: the two do not overlap.
    EXPECT_EQ(screen->gift.popup.layer()->getPosition().y, 2600.0f);
    EXPECT_FALSE(screen->completion.buttons[2]->getParent()->getScale() > 0.0f);
    advance(0.8 + 1.1);
    // The completion: the rating and the gift's hints stored together.
    EXPECT_EQ(screen->action_int, 1);
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_EQ(screen->completion.layer->getScale(), 1.0f);
    EXPECT_EQ(getInt(ratingKey(2)), 4);
    EXPECT_EQ(game::hintBalance(), 10 + value);

    tapPanel(c.panelButton);
    advance(0.5 + 0.6);
    EXPECT_EQ(game::hintBalance(), 10 + value);  // once, not again on leaving
    EXPECT_FALSE(issubPopupOpen);
    if (c.panelButton == 2) {
        EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
    } else {
        // Replay builds a new screen for the same puzzle. The old pointer is of no use after this,
        // so screen is replaced before it is read again.
        auto* again = runningScreen<daily_puzzle>();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, screen);
        EXPECT_EQ(again->header_name, "Day 118114 puzzle 2");
        advance(3.0);
        screen = again;
        EXPECT_EQ(screen->hud.hintCounter->getString(), "(" + std::to_string(10 + value) + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, DailyGift,
                         ::testing::Values(GiftCase{"firstBoxThenHome", 0, 2},
                                           GiftCase{"lastBoxThenReplay", 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyPuzzle, TheSecondCompletionGoesStraightToThePanel) {
    ASSERT_NE(openDaily(2), nullptr);
    solveWith(3);
    const int value = takeGift(1);
    tapPanel(3);  // replay
    // Leaving, the change of scene and the opening animation of the new screen, added up.
    advance(0.5 + 0.6 + 3.0);
    screen = runningScreen<daily_puzzle>();
    ASSERT_NE(screen, nullptr);
    // The rating stored by the first completion, read when the screen was built. Since it is not
    // 0, the solve below offers no gift.
    EXPECT_EQ(screen->storedRating, 4);
    // Five attempts would rate 2 on a first completion, clearly below the stored 4.
    solveWith(5);
    EXPECT_FALSE(screen->gift.popup);
    EXPECT_EQ(screen->action_int, 1);
    EXPECT_EQ(screen->completion.layer->getScale(), 1.0f);
    EXPECT_EQ(getInt(ratingKey(2)), 4);  // a worse rating does not replace the best
    EXPECT_EQ(game::hintBalance(), 10 + value);
}

TEST_F(DailyPuzzle, LeavingUnsolvedAndSolvingLaterStillGivesTheGift) {
    ASSERT_NE(openDaily(1), nullptr);
    traceWord(0);
    tap(at(screen->hud.backButton));
    advance(0.5 + 0.6);
    ASSERT_NE(runningScreen<Main_Screen>(), nullptr);
    // Leaving stores no rating, so the puzzle still counts as not completed and the gift is still
    // to come.
    EXPECT_EQ(getInt(ratingKey(1)), 0);

    ASSERT_NE(openDaily(1), nullptr);
    solveWith(4);
    ASSERT_TRUE(giftShown());
    std::vector<int> values = screen->gift_values;
    std::sort(values.begin(), values.end());
    // These values match four attempts on the new screen, so the word traced before leaving was
    // not carried over into the count.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    const int value = takeGift(0);
    EXPECT_EQ(getInt(ratingKey(1)), 3);
    EXPECT_EQ(game::hintBalance(), 10 + value);
}

TEST_F(DailyPuzzle, TheSecondAttemptLabelShowsTheDaysPreviousDailyCompletion) {
    // A key of the day and not of the puzzle: the three daily puzzles of one day share this
    // attempt count.
    const std::string dayAttempts = game::dayRecordKey(118, 1, 14, 5);
    ASSERT_NE(openDaily(1), nullptr);
    solveWith(5);
    takeGift(0);
    EXPECT_EQ(screen->completion.attemptLabels[0]->getString(), "05");
    // Nothing was completed earlier that day, so the second label shows 00; both labels are padded
    // to two digits.
    EXPECT_EQ(screen->completion.attemptLabels[1]->getString(), "00");
    EXPECT_EQ(getInt(dayAttempts), 5);
    EXPECT_EQ(getInt(ratingKey(1)), 2);

    // Another daily puzzle of the same day shows the attempts of that one.
    tapPanel(2);
    advance(1.2);
    ASSERT_NE(openDaily(3), nullptr);
    solveWith(3);
    takeGift(2);
    EXPECT_EQ(screen->completion.attemptLabels[0]->getString(), "03");
    // The 5 comes from puzzle 1. It has to be read before the new count is stored, because the
    // same key holds 3 by the time the next lines look at it.
    EXPECT_EQ(screen->completion.attemptLabels[1]->getString(), "05");
    EXPECT_EQ(getInt(dayAttempts), 3);
    // No package-puzzle progress or counters were written.
    EXPECT_EQ(getInt(game::kStarTotalKey), 0);
    EXPECT_EQ(getInt(game::kFirstCompletionKey), 0);
    EXPECT_TRUE(services->unlocked().empty());
}

// The gift's order depends only on the clock: a run with a fixed start time
// (--now) is reproducible, and different seconds give different orders.
TEST_F(DailyPuzzle, TheGiftOrderFollowsTheClock) {
    ASSERT_NE(openDaily(2), nullptr);
    std::set<std::vector<int>> orders;
    for (int t = 0; t < 40; ++t) {
        engine::setWallClockStart(1700000000 + t, true);
        engine::seedRandom(static_cast<uint32_t>(t));  // a --seed does not change it
        // Cleared before each draw, so that the list compared afterwards holds that one draw and
        // nothing older.
        screen->gift_values.clear();
        screen->Rendom_generated();
        const std::vector<int> first = screen->gift_values;
        // Another seed with the clock unchanged: the second draw must repeat the first, which
        // shows that the shared random generator plays no part.
        engine::seedRandom(999);
        screen->gift_values.clear();
        screen->Rendom_generated();
        EXPECT_EQ(screen->gift_values, first) << t;
        std::vector<int> sorted = first;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{2, 3, 4}));
        orders.insert(first);
    }
    // Three values can stand in six orders. Asking for more than three different ones in 40
    // seconds proves variety without demanding that each order turns up.
    EXPECT_GT(orders.size(), 3u);
}

// --- Video -----------------------------------------------------------------------------------

struct VideoCase {
    const char* name;
    bool watchToTheEnd;  // or close the video early (a failed attempt)
    int hints;
};

class DailyVideo : public DailyPuzzle, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(DailyVideo, AWatchedVideoAddsOneHintAndAFailedOneEndsTheWait) {
    const VideoCase& c = GetParam();
    // Set before the network is initialised below, so that it finds a video ready to play.
    engine::Settings::getInstance().set("ads.admob", "ready");
    AdNetwork* network = AdNetwork::getInstance();
    network->initKestrix();
    network->loadKestrix();
    rewardAdSequence = {"ADMOB"};
    // With no hints left, the hint button offers a video instead of revealing a letter.
    setInt("hint_unit", 0);
    ASSERT_NE(openDaily(1), nullptr);
    tapBar(5);
    advance(0.8 + 0.6);
    ASSERT_EQ(screen->action_int, 101);
    tap(at(screen->popups.watchButton));
    advance(2.1);
    ASSERT_TRUE(ads::isDemoVideoOpen());
    // The screen learns the result by polling, so the poll has to run for as long as the video is
    // open.
    ASSERT_TRUE(screen->video_poll.isRunning());
    if (c.watchToTheEnd) {
        advance(ads::kDemoVideoSeconds);
    } else {
        tap(ads::demoVideoCloseButtonPosition());
    }
    // A few frames for the poll to see the result and stop by itself.
    step(3);
    EXPECT_FALSE(screen->video_poll.isRunning());
    EXPECT_EQ(game::hintBalance(), c.hints);
    // The counter is padded to two digits: one hint reads (01) and none reads (00).
    EXPECT_EQ(screen->hud.hintCounter->getString(), "(0" + std::to_string(c.hints) + ")");
    // The mark in the store is cleared in both outcomes, so an old result cannot be taken for that
    // of the next video.
    EXPECT_EQ(getInt("isRecievedVideoAd"), 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, DailyVideo,
                         ::testing::Values(VideoCase{"watched", true, 1}, VideoCase{"closedEarly", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed video that the mediation did not mark in the store keeps the
// poll waiting for a later reward; the package puzzle would give up.
TEST_F(DailyPuzzle, TheVideoPollWaitsThroughAFailureTheStoreDoesNotMark) {
    ASSERT_NE(openDaily(1), nullptr);
    AdNetwork::getInstance()->rewardAdState = 0;
    screen->showRewardAd();
    // State 2 is the failure and state 1, set further down, the reward. With the stored mark left
    // at 0 the poll must ignore the failure and go on.
    AdNetwork::getInstance()->rewardAdState = 2;
    setInt("isRecievedVideoAd", 0);
    step(5);
    EXPECT_TRUE(screen->video_poll.isRunning());
    AdNetwork::getInstance()->rewardAdState = 1;
    step(2);
    EXPECT_FALSE(screen->video_poll.isRunning());
    // The late reward still counts: 10 + 1 = 11.
    EXPECT_EQ(game::hintBalance(), 11);
}

TEST_F(DailyPuzzle, TheHelpPagesUseTheDailyArrows) {
    ASSERT_NE(openDaily(1), nullptr);
    tapBar(1);
    advance(1.2);
    tap(at(screen->popups.topicButtons[0]));
    advance(1.3);
    ASSERT_TRUE(screen->popups.help);
    engine::Sprite* next = screen->popups.help->nextButton();
    engine::Sprite* prev = screen->popups.help->prevButton();
    EXPECT_EQ(next->getTextureName(), "Next_help_Btn.png");
    EXPECT_EQ(prev->getTextureName(), "Next_help_Btn.png");
    // Both arrows use the same picture, so the one for going back is mirrored. Its opacity of 150
    // shows it dimmed, as there is no page before the first.
    EXPECT_TRUE(prev->isFlippedX());
    EXPECT_EQ(next->getPosition(), engine::Vec2(490, 226));
    EXPECT_EQ(prev->getPosition(), engine::Vec2(140, 226));
    EXPECT_EQ(prev->getOpacity(), 150);
    EXPECT_EQ(screen->popups.help->closeButton()->getPosition(), engine::Vec2(580, 933));
}

// --- The shop ----------------------------------------------------------------------------------

TEST_F(DailyPuzzle, TheShopHandsBackWithTheCounterRefreshed) {
    ASSERT_NE(openDaily(1), nullptr);
    traceWord(0);
    tapBar(4);
    step(2);
    Shop_Screen* shop = runningScreen<Shop_Screen>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Shop_open);
    game::addHints(3);  // as a rewarded video in the shop would
    advance(1.0);
    tap(at(shop->backButton));
    advance(0.4);
    // The very same object as before, not a rebuilt one: the shop is put on top and the puzzle
    // waits underneath, which is why the board keeps its found word.
    ASSERT_EQ(runningScreen<daily_puzzle>(), screen);
    advance(0.6);
    EXPECT_FALSE(Shop_open);
    // The hints were added while the puzzle was hidden, so the counter has to be refreshed on
    // return: 10 + 3 = 13.
    EXPECT_EQ(screen->hud.hintCounter->getString(), "(13)");
    EXPECT_EQ(screen->board.found_word_count, 1);  // the play goes on where it was
    advance(1.0);
    // Finding a second word shows that the board takes touches again after the shop has closed.
    traceWord(1);
    EXPECT_EQ(screen->board.found_word_count, 2);
}

// --- The home screen's daily panel --------------------------------------------------------------

TEST_F(DailyPuzzle, TheHomePanelShowsTheNewRatingAndMedalAlsoAfterARestart) {
    const std::string file = engine::getWritablePath() + "daily_restart.sqlite";
    // A file left by an aborted run would bring an old rating with it, and the first check expects
    // three empty stars.
    std::remove(file.c_str());
    engine::KeyValueStore::getInstance().open(file);
    app::writeFirstRunDefaults();
    // The pictures of a daily button before completion, three empty stars. After the best result
    // there are six, and medal lists them in the order of the button's children.
    const std::vector<std::string> empty(3, "level_penal_star.png");
    const std::vector<std::string> medal = {"level_penal_star.png",     "level_penal_star_1.png",
                                            "level_penal_star_1_1.png", "level_penal_star_1_2.png",
                                            "level_penal_star.png",     "level_penal_star_1.png"};

    // From the home screen's daily panel into daily puzzle 1.
    Main_Screen* home = openHome();
    EXPECT_EQ(childPictures(home->dailyButton(1)), empty);
    tapNode(home->barButton(8));
    advance(1.1);
    tapNode(home->dailyButton(1));
    advance(0.5 + 0.6 + 3.0);
    screen = runningScreen<daily_puzzle>();
    ASSERT_NE(screen, nullptr);
    // The day comes from the home screen here and not from openDaily, so this checks that both
    // agree on the folded day.
    EXPECT_EQ(screen->header_name, "Day 118114 puzzle 1");
    solveWith(3);
    takeGift(1);
    tapPanel(2);
    advance(0.5 + 0.6 + 2.5);
    home = runningScreen<Main_Screen>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(childPictures(home->dailyButton(1)), medal);

    // A restart: the process state is gone, the store is read from its file.
    engine::KeyValueStore::getInstance().open(":memory:");
    // The level file path is set again right after this reset, as SetUp did, so the home screen
    // reads the same data as before the restart.
    game::resetGameState();
    game::setLevelInfoPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/Daily.plist");
    engine::KeyValueStore::getInstance().open(file);
    home = openHome();
    EXPECT_EQ(childPictures(home->dailyButton(1)), medal);
    // Switches the store away from the file before the file is removed.
    engine::KeyValueStore::getInstance().open(":memory:");
    std::remove(file.c_str());
}

}  // namespace
}  // namespace screentest
