// The completion of a package puzzle through the real screen: the rating and
// its stars, the progress keys on first plays and replays, the unlock of the
// next puzzle, the loading screen after every fifth puzzle, the achievements,
// the quest notices, the panel's buttons and the dispatcher codes that leave.

#include <algorithm>
#include <memory>
#include <string>

#include "CompletionFixture.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "screens/Main_Screen.h"
#include "screens/sub_level_Screen.h"
#include "ui/Layout.h"

namespace completiontest {
namespace {

// Whole puzzles are played in simulated time with a chosen number of attempts, and the results are
// read from the store, the panel's nodes and the calls recorded by the game-services plug-in. A
// typical case empties the store, presets some keys, opens a puzzle, solves it and may press a
// panel button to play on. Presets go in after freshStore(), which discards earlier values, and
// before the puzzle is opened. Pressing a button replaces the screen, so `screen` is looked up
// again and is null when no puzzle follows.
class CompletionScreenTest : public CompletionFixture {
  protected:
    // A fresh installation's store for the next case of a table.
    void freshStore() {
        // SetUp runs once per test, not once per table row, so the rows call this themselves. The
        // keys written here repeat those of SetUp and have to be kept in step with it.
        store().open(":memory:");
        setInt("hint_unit", 10);
        setInt("Rendum_Word", 1);
        setInt("level_info_1", 1);
        store().setBoolForKey("Fist_time_User", true);
        store().flush();
        services->calls.clear();
        // A finished puzzle leaves this global true while its panel is shown. If it stayed true,
        // the next completion would just close the panel and store nothing.
        issubPopupOpen = false;
    }
    // Taps completion panel button `tag` and waits for the screen it leads to.
    void pressPanel(int tag) {
        // The current screen must be a puzzle with its panel in place, since the button's position
        // is read from it.
        tap(panelButton(tag));
        advance(1.2);
        // Null when the button led to another kind of screen; the caller then checks with
        // runningScreen() and must not use `screen`. A new puzzle gets 3 s more until it accepts
        // taps.
        screen = runningPuzzle();
        if (screen) advance(3.0);
    }
    // Repeated sends of one name are counted separately, which lets tests tell an achievement sent
    // once from one sent at each completion.
    int countSent(const std::string& name) const {
        const auto sent = services->unlocked();
        return int(std::count(sent.begin(), sent.end(), name));
    }
};

// Puzzle A has 4 words: K(W + H + 2) is index 6, K(W + H + 1) index 5.
constexpr int kBest = 6;
// These indices hold for puzzle A alone. Puzzle D has 2 words and no hidden ones, so its best
// rating is at 2 + 0 + 2 = 4.
constexpr int kLastAttempts = 5;

// The four rows cover each rating on the 4-word puzzle. Attempts beyond 4 are misses made first:
// 19 attempts are 15 misses and then the 4 words. Only the row with rating 4 earns a medal.
TEST_F(CompletionScreenTest, RatingByAttempts) {
    const struct {
        int attempts, rating, stars, starTotal, medals;
    } cases[] = {{4, 4, 3, 3, 1}, {5, 3, 3, 3, 0}, {18, 2, 2, 2, 0}, {19, 1, 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attempts) + " attempts");
        freshStore();
        open(1, 1, 1);
        solveWith(c.attempts);
        EXPECT_EQ(screen->completion.star_rating, c.rating);
        EXPECT_EQ(getInt(K(kBest)), c.rating);
        EXPECT_EQ(getInt(K(kLastAttempts)), c.attempts);
        EXPECT_EQ(getInt(K(1000)), 4);
        // On an empty store this puzzle is the sole source of stars, so the sub-package, package
        // and overall totals must agree.
        EXPECT_EQ(getInt(game::subPackageStarsKey(1, 1)), c.starTotal);
        EXPECT_EQ(getInt("Leaderboard_Star"), c.starTotal);
        EXPECT_EQ(getInt("level_Total_Star_1"), c.starTotal);
        EXPECT_EQ(getInt("Leaderboard_Medal"), c.medals);
        EXPECT_EQ(getInt("level_Total_Madel_1"), c.medals);
        // A fatal check, because stars[1] is read further down and a wrong size would make that
        // index invalid.
        ASSERT_EQ(int(screen->completion.stars.size()), c.stars);
        for (engine::Sprite* star : screen->completion.stars) {
            EXPECT_TRUE(star->isVisible());
            EXPECT_EQ(star->getScale(), 1.0f);
        }
        EXPECT_EQ(screen->completion.star_anim_index, c.stars);
        // Ratings 3 and 4 both show three stars, so the picture of the middle star is what sets
        // the medal result apart on the panel.
        if (c.rating == 4) {
            EXPECT_EQ(screen->completion.stars[1]->getTextureName(), "level completed_Star_1_2_2.png");
        }
        // Counts below 10 get a leading zero: 4 shows as "04" and 18 as "18".
        EXPECT_EQ(screen->completion.attemptLabels[0]->getString(),
                  (c.attempts < 10 ? "0" : "") + std::to_string(c.attempts));
        EXPECT_EQ(screen->completion.attemptLabels[1]->getString(), "00") << "no earlier completion";
        EXPECT_TRUE(issubPopupOpen);
        EXPECT_EQ(screen->completion.layer->getScale(), 1.0f);
        // The lock is released 1 s after the panel, within the 3.5 s that solveWith() waits at its
        // end; the panel's buttons are tapped after that.
        EXPECT_FALSE(screen->touch_lock);
    }
}

TEST_F(CompletionScreenTest, AWorseReplayKeepsTheBestButRecordsItsAttempts) {
    open(1, 1, 1);
    solveWith(4);
    pressPanel(3);  // replay
    // Stops here if no puzzle followed, because solveWith() goes through this pointer.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Sub_level_sub_int, 1);
    solveWith(19);
    EXPECT_EQ(screen->completion.star_rating, 1);
    EXPECT_EQ(getInt(K(kBest)), 4);
    EXPECT_EQ(getInt(game::subPackageStarsKey(1, 1)), 3);
    EXPECT_EQ(getInt("Leaderboard_Medal"), 1);
    EXPECT_EQ(getInt("level_Total_Madel_1"), 1);
    // The last attempts are overwritten by any completion, unlike the best rating and the totals
    // above.
    EXPECT_EQ(getInt(K(kLastAttempts)), 19);
    EXPECT_EQ(screen->completion.attemptLabels[0]->getString(), "19");
    // The panel shows the 4 attempts of the first play although the store now holds 19, so the
    // earlier value has to be read before it is overwritten.
    EXPECT_EQ(screen->completion.attemptLabels[1]->getString(), "04");
}

// 5 then 4 attempts raise the rating from 3 to 4, which adds a medal but no star. 19 then 5 raise
// it from 1 to 3, so 1 + 2 = 3 stars. 18 then 19 are worse, and the 2 stars stay.
TEST_F(CompletionScreenTest, ImprovementsAddTheDifference) {
    const struct {
        int first, second, starTotal, medals;
    } cases[] = {{5, 4, 3, 1}, {19, 5, 3, 0}, {18, 19, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second) + " attempts");
        freshStore();
        open(1, 1, 1);
        solveWith(c.first);
        pressPanel(3);
        solveWith(c.second);
        EXPECT_EQ(getInt(game::subPackageStarsKey(1, 1)), c.starTotal);
        EXPECT_EQ(getInt("Leaderboard_Star"), c.starTotal);
        EXPECT_EQ(getInt("Leaderboard_Medal"), c.medals);
        EXPECT_EQ(getInt(K(kBest)),
                  std::max(puzzle::starRatingFor(c.first, 4), puzzle::starRatingFor(c.second, 4)));
    }
}

// The same rule as in the rules test, but read back from the store after real play, so it also
// shows that the result is saved under the right key.
TEST_F(CompletionScreenTest, UnlockOnlyFromTheFrontier) {
    const struct { int before, puzzle, after; } cases[] = {{7, 3, 7}, {7, 7, 8}, {0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("U " + std::to_string(c.before) + ", puzzle " + std::to_string(c.puzzle));
        freshStore();
        setInt(game::unlockedPuzzleKey(1, 1), c.before);
        open(1, 1, c.puzzle);
        // The puzzles in the table differ in size, 4 words for puzzle 1 and 2 for the others, so
        // the number of attempts is taken from the model and no misses are made.
        solveWith(screen->model.main_word_count);
        EXPECT_EQ(getInt(game::unlockedPuzzleKey(1, 1)), c.after);
    }
}

TEST_F(CompletionScreenTest, LoadingScreenAfterEveryFifthPuzzleAlsoOnReplays) {
    // Puzzle 4 is the counter-example that pushes nothing. All five are 2-word puzzles, so the two
    // traces below solve each of them.
    for (int puzzle : {4, 5, 10, 15, 20}) {
        SCOPED_TRACE("puzzle " + std::to_string(puzzle));
        freshStore();
        open(1, 1, puzzle);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first play" : "replay");
            // Traced by hand because solveWith() waits 3.5 s at the end, by which time the loading
            // screen, up for 3 s, would already be gone.
            traceWord(0);
            advance(1.1);
            traceWord(1);
            advance(1.5);  // the praise word is typed and the completion runs
            const bool pushed = puzzle % 5 == 0;
            EXPECT_EQ(runningScreen<Loading_Screen>() != nullptr, pushed);
            // The loading screen is pushed on top of the puzzle instead of replacing it, hence two
            // scenes on the stack.
            EXPECT_EQ(director().getSceneCount(), pushed ? 2u : 1u);
            if (pushed) {
                EXPECT_EQ(AdWhichDisplay, 2);
            }
            advance(4.5);  // 3 s of loading, then the lock's release 1 s after the panel
            ASSERT_EQ(runningPuzzle(), screen) << "the same puzzle screen returns";
            advance(1.0);  // the star animations, paused under the loading screen, end
            EXPECT_EQ(screen->completion.layer->getScale(), 1.0f);
            EXPECT_EQ(screen->completion.star_anim_index, 3);
            // Cleared so that the replay has to set it again; a value left from the first play
            // would hide a missing assignment.
            AdWhichDisplay = 0;
            if (round == 0) {
                if (puzzle == 20) break;  // its Next leads to the package panel
                pressPanel(3);
            }
        }
    }
}

// The counter grows on a first completion without a hint, and the achievement goes out when it
// lands on 20. Going from 20 to 21 sends nothing, so the match is exact and not "20 or more".
TEST_F(CompletionScreenTest, OnMyOwnOnTheTwentiethHintFreeFirstCompletion) {
    const struct {
        const char* what;
        int before;
        bool useHint, completedBefore;
        int after;
        bool sent;
    } cases[] = {
        {"the twentieth", 19, false, false, 20, true},     {"the nineteenth", 18, false, false, 19, false},
        {"with a hint", 19, true, false, 19, false},       {"a replay", 19, false, true, 19, false},
        {"the twenty-first", 20, false, false, 21, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore();
        setInt("Achievement_2", c.before);
        // A stored best rating marks the puzzle as completed. Solving it in 2 attempts improves
        // that rating from 2 to 4, yet the counter must not move.
        if (c.completedBefore) setInt(game::puzzleRecordKey(1, 1, 4, 4), 2);  // D: W + H + 2 = 4
        open(1, 1, 4);
        if (c.useHint) {
            tap(ui::viewPoint(555, 50));  // Hints
            advance(1.0);
            // Confirms that the tap really used a hint. Without this check, a missed button would
            // show up later as a wrong counter.
            ASSERT_TRUE(store().getBoolForKey("Is_Used_Help"));
        }
        solveWith(2);
        EXPECT_EQ(getInt("Achievement_2"), c.after);
        EXPECT_EQ(countSent("On My Own"), c.sent ? 1 : 0);
    }
}

// Each case presets one total close to a limit and completes puzzle D, which adds 3 stars and 2
// words but no hidden word. Hence 57 stars become 60 and reach the range, while 56 become 59 and
// do not.
TEST_F(CompletionScreenTest, RangeAchievementsAtEveryCompletionInRange) {
    struct Preset {
        const char* key;
        int value;
    };
    const struct {
        Preset preset;
        const char* expected;  // sent by the completion (nullptr: none of its group)
        // Names that must not be sent. Unused places hold "" and are not left out, because an
        // omitted element would be a null pointer and the loop below reads its first character.
        const char* group[4];
    } cases[] = {
        // D with 3 attempts gives 3 stars: the star total is the preset + 3.
        {{"Save_Format_Int_2_1_1010", 56},
         nullptr,
         {"Star Collector", "Star Lover", "Star mania", "Star devotee"}},
        {{"Save_Format_Int_2_1_1010", 57},
         "Star Collector",
         {"Star Lover", "Star mania", "Star devotee", ""}},
        {{"Save_Format_Int_2_1_1010", 176}, "Star Collector", {"Star Lover", "", "", ""}},
        {{"Save_Format_Int_2_1_1010", 177}, "Star Lover", {"Star Collector", "", "", ""}},
        {{"Save_Format_Int_5_8_1010", 477}, "Star devotee", {"Star mania", "", "", ""}},
        {{"Leaderboard_Word", 97}, nullptr, {"Wordie", "", "", ""}},  // two new words: 99
        {{"Leaderboard_Word", 98}, "Wordie", {"Wordaholic", "", "", ""}},
        {{"Leaderboard_Word", 998}, "Dictionary", {"Logophile", "", "", ""}},
        {{"Leaderboard_Hidden_Word", 49}, nullptr, {"Hawk Eye", "", "", ""}},
        {{"Leaderboard_Hidden_Word", 50}, "Hawk Eye", {"", "", "", ""}},
        {{"Leaderboard_Golden_Word", 49}, nullptr, {"Alchemist", "", "", ""}},
        {{"Leaderboard_Golden_Word", 50}, "Alchemist", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preset.key) + " = " + std::to_string(c.preset.value));
        freshStore();
        // Star cases preset a sub-package key and not Leaderboard_Star, which is recomputed from
        // the sub-packages and would lose a value written to it directly.
        setInt(c.preset.key, c.preset.value);
        open(1, 1, 4);
        // One miss and two words: rating 3 gives the full three stars without a medal.
        solveWith(3);
        if (c.expected) {
            EXPECT_EQ(countSent(c.expected), 1);
        }
        for (const char* other : c.group)
            if (*other) {
                EXPECT_EQ(countSent(other), 0) << other;
            }
        if (c.expected) {
            // In range again at the next completion: sent again.
            pressPanel(3);
            solveWith(3);
            // These achievements have no "already sent" flag. The replay adds no stars, so 60
            // stays in range and the name goes out a second time.
            EXPECT_EQ(countSent(c.expected), 2);
        }
    }
}

// The medal is added before the range is looked up: 19 becomes 20 and sends "Perfect Crusher",
// while 18 becomes 19 and sends nothing. Two attempts on two words earn the medal in each row.
TEST_F(CompletionScreenTest, MedalAchievementsCountTheNewMedal) {
    const struct {
        int before;
        const char* expected;
    } cases[] = {{18, nullptr}, {19, "Perfect Crusher"}, {99, "Perfect Win"}, {479, "Perfect Victor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        freshStore();
        setInt("Leaderboard_Medal", c.before);
        open(1, 1, 4);
        solveWith(2);
        EXPECT_EQ(getInt("Leaderboard_Medal"), c.before + 1);
        // All four names are checked, so a neighbouring range sent by mistake also fails. The null
        // test comes first because a std::string must not be built from a null pointer.
        for (const char* name : {"Perfect Crusher", "Perfect Win", "Perfect Swagger", "Perfect Victor"})
            EXPECT_EQ(countSent(name), c.expected && std::string(name) == c.expected ? 1 : 0) << name;
    }
}

// Unlike the range achievements, this one is guarded by the stored flag Achievement_1, so the
// replay does not send it again.
TEST_F(CompletionScreenTest, FirstWordAchievementOnce) {
    open(1, 1, 4);
    solveWith(2);
    EXPECT_EQ(services->unlocked().front(), "My First Word");
    EXPECT_TRUE(store().getBoolForKey("Achievement_1"));
    EXPECT_TRUE(logged("achievement_1 unlock"));
    pressPanel(3);
    solveWith(2);
    EXPECT_EQ(countSent("My First Word"), 1);
}

TEST_F(CompletionScreenTest, SignedOutTheCompletionSendsNothing) {
    auto plugin = std::make_unique<RecordingGameServices>(false);
    // The new plug-in takes the place of the one installed by SetUp, so the fixture's pointer has
    // to move to it as well.
    services = plugin.get();
    PlayServiceBridge::getInstance()->setPlugin(std::move(plugin));
    // One medal more makes 20, which would send "Perfect Crusher" if the player were signed in.
    setInt("Leaderboard_Medal", 19);
    open(1, 1, 4);
    solveWith(2);
    // Checks the whole call record, so other kinds of call to the service would fail here too, not
    // just unlocks.
    EXPECT_TRUE(services->calls.empty());
    EXPECT_TRUE(store().getBoolForKey("Achievement_1")) << "the game's own flags are kept";
}

// A medal within the package's time limit adds 1 to that package's quest. Quest 5 stays at 30 once
// there, and a medal in package 1 leaves quest 13 alone.
TEST_F(CompletionScreenTest, FastMedalsAdvanceTheirQuests) {
    const struct {
        int L, S, P;
        double wait;  // seconds played before solving
        int quest, before, after;
    } cases[] = {
        {1, 1, 4, 0, 5, 0, 1},  {1, 1, 4, 30, 5, 0, 0},  {1, 1, 4, 0, 5, 30, 30},
        {2, 2, 1, 0, 13, 4, 5}, {2, 2, 1, 40, 13, 4, 4}, {1, 1, 4, 0, 13, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.L) + " after " + std::to_string(c.wait) + " s, quest " +
                     std::to_string(c.quest));
        freshStore();
        setInt(game::questScoreKey(c.quest), c.before);
        open(c.L, c.S, c.P);
        // After a wait of 30 s or 40 s, the time needed to trace the words takes the play past the
        // limit of its package, so the quest does not advance.
        advance(c.wait);
        solveWith(2);
        EXPECT_EQ(getInt(game::questScoreKey(c.quest)), c.after);
    }
}

TEST_F(CompletionScreenTest, QuestNoticeAtTheExactValueOnly) {
    // The first medal of package 1: quest 1's notice.
    open(1, 1, 4);
    // Traced by hand because the wait at the end of solveWith() would outlast the notice.
    traceWord(0);
    advance(1.1);
    traceWord(1);
    advance(2.5);  // completion at about 1.3 s, the notice half-way through its stay
    EXPECT_EQ(screen->hud.questNoticeLabel->getString(), "Quest 1 reached!");
    EXPECT_FLOAT_EQ(screen->hud.questNotice->getPositionY(), ui::viewPoint(320, 1000).y);
    advance(2.0);
    // After its stay the notice is back at its resting place, 500 units away from where it is
    // shown.
    EXPECT_FLOAT_EQ(screen->hud.questNotice->getPositionY(), ui::viewPoint(320, 1500).y);
    EXPECT_TRUE(store().getBoolForKey("Quest_Notif_1"));

    // A second medal: nothing for quest 1.
    pressPanel(4);  // next: 1/1/5 pushes the loading screen, so use 1/1/6
    // The panel was left through its button first, which also clears issubPopupOpen; the next
    // completion would store nothing if that were still set.
    open(1, 1, 6);
    solveWith(2);
    EXPECT_EQ(getInt("level_Total_Madel_1"), 2);
    // The medal total is now 2, not 1, so the label of the new screen keeps its initial text.
    EXPECT_EQ(screen->hud.questNoticeLabel->getString(), "Notification");

    // A star total jumping over 400 gives no notice; landing on it does.
    for (const int before : {398, 397}) {
        SCOPED_TRACE(before);
        freshStore();
        // The preset sits in sub-package 2 while sub-package 1 is played, so the package total is
        // the preset plus 3: 398 gives 401 and 397 gives 400.
        setInt(game::subPackageStarsKey(1, 2), before);
        open(1, 1, 4);
        // Three attempts avoid a medal. With one, the package's first medal would bring up quest
        // 1's notice and change the label checked below.
        solveWith(3);
        EXPECT_EQ(getInt("level_Total_Star_1"), before + 3);
        EXPECT_EQ(store().getBoolForKey("Quest_Notif_7"), before + 3 == 400);
        EXPECT_EQ(screen->hud.questNoticeLabel->getString(),
                  before + 3 == 400 ? "Quest 7 reached!" : "Notification");
    }
}

TEST_F(CompletionScreenTest, PanelButtonsLeadOn) {
    open(1, 1, 4);
    solveWith(2);
    EXPECT_EQ(screen->completion.replay_Sub_level_sub_int, 4);

    // A button that is not fully opaque does nothing.
    screen->completion.buttons[4]->setOpacity(150);
    tap(panelButton(4));
    advance(1.0);
    EXPECT_EQ(runningPuzzle(), screen);
    // Still the completion's own code, so the tap on the faded button was dropped before it could
    // set a new one.
    EXPECT_EQ(screen->action_int, 1);
    screen->completion.buttons[4]->setOpacity(255);

    pressPanel(4);  // next
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Sub_level_sub_int, 5);
    // Leaving through the panel has to clear the flag, or the next puzzle's completion would be
    // taken for one with a popup open.
    EXPECT_FALSE(issubPopupOpen);

    open(1, 1, 4);
    solveWith(2);
    pressPanel(2);  // the puzzle list
    EXPECT_NE(runningScreen<sub_level_Screen>(), nullptr);
    EXPECT_FALSE(issubPopupOpen);
}

// action_int is the code and Scale_Layer() acts on it, so the code has to be set before the call.
// From puzzle 6, code 4 builds the same puzzle again, 5 the next one, and 60 leads to puzzle 1.
TEST_F(CompletionScreenTest, DispatcherCodesThatLeaveTheScreen) {
    enum class To { Home, PuzzleList, Puzzle };
    const struct {
        int code;
        To to;
        int puzzleAfter;  // Sub_level_sub_int of the new puzzle screen
    } cases[] = {{0, To::Home, 0},
                 {3, To::PuzzleList, 0},
                 {4, To::Puzzle, 6},
                 {5, To::Puzzle, 7},
                 {60, To::Puzzle, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        freshStore();
        open(1, 1, 6);
        Sub_level_sub_int = 6;
        // Set by hand to imitate an open panel, since no puzzle is solved here.
        issubPopupOpen = true;
        screen->action_int = c.code;
        screen->Scale_Layer();
        // Checked before any time passes, so the call itself must clear the flag and not the
        // change of screen that follows.
        EXPECT_FALSE(issubPopupOpen);
        advance(1.0);
        if (c.to == To::Home) {
            EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
        } else if (c.to == To::PuzzleList) {
            EXPECT_NE(runningScreen<sub_level_Screen>(), nullptr);
        } else {
            EXPECT_NE(runningPuzzle(), nullptr);
            // Holds for code 4 too: the puzzle number stays 6, but the screen is a new object and
            // not the old one reset.
            EXPECT_NE(runningPuzzle(), screen);
            EXPECT_EQ(Sub_level_sub_int, c.puzzleAfter);
        }
    }
}

TEST_F(CompletionScreenTest, ACompletionWithAPopupOpenOnlyClosesThePanel) {
    open(1, 1, 4);
    issubPopupOpen = true;
    // Code 1 is what a completion uses. With the popup flag already set, the same code takes the
    // closing branch, which scales the panel to 0 and skips ratings, keys and achievements.
    screen->action_int = 1;
    screen->Scale_Layer();
    advance(0.6);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_EQ(screen->completion.layer->getScale(), 0.0f);
    EXPECT_EQ(getInt(game::puzzleRecordKey(1, 1, 4, 4)), 0) << "nothing is stored";
    EXPECT_TRUE(services->calls.empty());
}

// A screen derived the way the daily puzzle derives: its own completion
// buttons (2 home, 3 replay) and its own rebuild.
class TwoButtonPuzzle : public play_area {
  public:
    static std::shared_ptr<TwoButtonPuzzle> create() {
        auto screen = std::make_shared<TwoButtonPuzzle>();
        // Runs after construction and not from a constructor, where virtual calls would not yet
        // reach the overrides below.
        screen->initScreen();
        return screen;
    }

  protected:
    // Used when the puzzle is replayed; it has to name the derived type for the replay to keep
    // this class's own buttons.
    engine::ScenePtr buildAgain() const override { return ui::makeScene<TwoButtonPuzzle>(); }
    std::vector<CompletionButton> completionButtons() const override {
        // Each entry holds a tag, a position and a dispatcher code. The tag is also the index in
        // completion.buttons; code 0 goes home and code 4 builds the same puzzle again.
        return {{2, {260, 375}, 0}, {3, {390, 375}, 4}};
    }
};

TEST_F(CompletionScreenTest, ADerivedScreenBringsItsOwnPanelButtonsAndRebuildsAsItself) {
    // The globals are set directly because open() would build a plain play_area.
    lavel_int = 1, sub_level_int = 1, Sub_level_sub_int = 4;
    show(ui::makeScene<TwoButtonPuzzle>());
    screen = runningPuzzle();
    advance(3.0);
    solveWith(2);
    // Tags missing from the table leave a null entry, so code that walks the buttons has to allow
    // for gaps.
    EXPECT_EQ(screen->completion.buttons[1], nullptr);
    EXPECT_EQ(screen->completion.buttons[4], nullptr);
    ASSERT_NE(screen->completion.buttons[3], nullptr);
    EXPECT_EQ(screen->completion.buttons[3]->getPosition(), engine::Vec2(390, 375));

    play_area* before = screen;
    pressPanel(3);  // replay, through the derived rebuild
    // The cast succeeds only for the derived type, so a replay that built the base screen would
    // fail here.
    ASSERT_NE(runningScreen<TwoButtonPuzzle>(), nullptr);
    EXPECT_NE(runningPuzzle(), before);
    EXPECT_EQ(Sub_level_sub_int, 4);

    solveWith(2);
    pressPanel(2);  // code 0 from this table: home
    // On the standard panel, button 2 opens the puzzle list. Arriving home shows that the code
    // comes from the derived table and is not tied to the tag.
    EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
}

}  // namespace
}  // namespace completiontest
