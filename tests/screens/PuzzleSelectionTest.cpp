// The puzzle selection screen through its real touches and keys in simulated time.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "ListsFixture.h"
#include "app/Loading_Screen.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "puzzle/play_area.h"
#include "ui/Navigator.h"

namespace screentest {
namespace {

using engine::Vec2;
using State = sub_level_Screen::RowState;

// Writes progress straight into the saved keys and reads rows back through their child nodes, so
// the tests check what a row shows as well as the state it reports.
class PuzzleSelection : public ListsFixture {
  protected:
    // Stores puzzle P of (1, 1) as completed with `rating`, the way the
    // completion does: W + H at index 1000 and the rating at W + H + 2.
    static void complete(int P, int rating, int wordsAndHidden = 3) {
        setInt(game::puzzleRecordKey(1, 1, P, game::kWordCountIndex), wordsAndHidden);
        // The rating's index moves with the count: the default 3 puts it at 5, and 12 puts it at
        // 14. Both writes are needed, as the reader finds the rating through the count.
        setInt(game::puzzleRecordKey(1, 1, P, wordsAndHidden + 2), rating);
    }
    // The pictures of a row's stars, in order, "!" marking a hidden one.
    static std::vector<std::string> stars(const engine::Node* row) {
        std::vector<std::string> out;
        // Matching the start of the name collects sockets, filled stars and medal pictures alike,
        // and leaves out the lock and other pictures.
        for (const std::string& picture : childPictures(row))
            if (picture.rfind("level_penal_star", 0) == 0) out.push_back(picture);
        return out;
    }
    static bool showsSolved(const engine::Node* row) {
        // Looks at direct children only; a label nested deeper in the row would not be found.
        for (const auto& child : row->getChildren())
            if (auto* label = dynamic_cast<const engine::Label*>(child.get()))
                if (label->getString() == "Solved") return true;
        return false;
    }
};

// --- States ------------------------------------------------------------------------------

struct StatesCase {
    const char* name;
    int U;
    std::map<int, int> ratings;     // P -> best rating stored
    std::map<int, State> expected;  // rows not listed: locked
};

class SelectionStates : public PuzzleSelection, public ::testing::WithParamInterface<StatesCase> {};

// Each case is checked in all 20 rows, by the state reported and by what is drawn: the word
// "Solved", the lock picture, the stars and the cover.
TEST_P(SelectionStates, FromTheStoredProgress) {
    const StatesCase& c = GetParam();
    // A U of 0 leaves the key unwritten, so that case covers a sub-package with no saved progress,
    // where puzzle 1 must still be open.
    if (c.U != 0) setInt(game::unlockedPuzzleKey(1, 1), c.U);
    for (auto [P, rating] : c.ratings) complete(P, rating);
    // Words found in puzzle 1 without completing it change nothing.
    setInt(game::puzzleRecordKey(1, 1, 1, 0), 1);

    sub_level_Screen* screen = openSelection(1, 1);
    ASSERT_NE(screen, nullptr);
    for (int P = 1; P <= 20; ++P) {
        SCOPED_TRACE("row " + std::to_string(P));
        auto it = c.expected.find(P);
        // Rows missing from the map are expected to be locked, so a case lists only its open and
        // solved rows.
        const State want = it == c.expected.end() ? State::Locked : it->second;
        EXPECT_EQ(screen->shownState(P), want);
        EXPECT_EQ(screen->isRowLocked(P), want == State::Locked);
        EXPECT_EQ(showsSolved(screen->row(P)), want == State::Solved);
        const auto pictures = childPictures(screen->row(P));
        const bool hasLock = std::find(pictures.begin(), pictures.end(), "LOCK.png") != pictures.end();
        EXPECT_EQ(hasLock, want == State::Locked);
        if (want == State::Open) {
            // An open row shows three empty sockets and no filled star, even when a rating is
            // already stored for its puzzle.
            EXPECT_EQ(stars(screen->row(P)), std::vector<std::string>(3, "level_penal_star.png"));
        }
        if (want == State::Locked) {
            EXPECT_TRUE(stars(screen->row(P)).empty());
            EXPECT_EQ(screen->cover(P)->getOpacity(), 170);
            // The cover is a node apart from the row, so it has to lie exactly over it.
            EXPECT_EQ(screen->cover(P)->getPosition(), screen->row(P)->getPosition());
        }
    }
}

// Rated puzzles below U are solved, U itself is open and those above are locked. With U = 3,
// puzzle 3 stays open although it has a rating; with U = 21 no row is left open.
INSTANTIATE_TEST_SUITE_P(
    Progress, SelectionStates,
    ::testing::Values(
        StatesCase{"NeverPlayed", 0, {}, {{1, State::Open}}},
        StatesCase{"ThreeDone",
                   4,
                   {{1, 3}, {2, 1}, {3, 4}},
                   {{1, State::Solved}, {2, State::Solved}, {3, State::Solved}, {4, State::Open}}},
        StatesCase{"ReplayedPuzzleEqualToUStaysOpen",
                   3,
                   {{1, 2}, {2, 2}, {3, 3}},
                   {{1, State::Solved}, {2, State::Solved}, {3, State::Open}}},
        StatesCase{"AllTwentyDone",
                   21,
                   {{1, 1},  {2, 2},  {3, 3},  {4, 4},  {5, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1},  {10, 1},
                    {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}},
                   {{1, State::Solved},  {2, State::Solved},  {3, State::Solved},  {4, State::Solved},
                    {5, State::Solved},  {6, State::Solved},  {7, State::Solved},  {8, State::Solved},
                    {9, State::Solved},  {10, State::Solved}, {11, State::Solved}, {12, State::Solved},
                    {13, State::Solved}, {14, State::Solved}, {15, State::Solved}, {16, State::Solved},
                    {17, State::Solved}, {18, State::Solved}, {19, State::Solved}, {20, State::Solved}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleSelection, SolvedRowsShowTheirStarsAndTheMedalStar) {
    setInt(game::unlockedPuzzleKey(1, 1), 5);
    complete(1, 1);
    complete(2, 2);
    complete(3, 3, 12);  // another word count moves the rating's index
    complete(4, 4);
    sub_level_Screen* screen = openSelection(1, 1);
    const std::string socket = "level_penal_star.png", filled = "level_penal_star_1.png";
    // Pictures come in pairs, a socket and then its filled star. Rating 1 keeps all three filled
    // stars in the row but hides the last two, hence the "!" marks.
    EXPECT_EQ(stars(screen->row(1)),
              (std::vector<std::string>{socket, filled, socket, filled + "!", socket, filled + "!"}));
    EXPECT_EQ(stars(screen->row(2)),
              (std::vector<std::string>{socket, filled, socket, filled, socket, filled + "!"}));
    EXPECT_EQ(stars(screen->row(3)),
              (std::vector<std::string>{socket, filled, socket, filled, socket, filled}));
    // Rating 4 replaces the middle pair with two medal pictures, so the list still holds six
    // entries.
    EXPECT_EQ(stars(screen->row(4)), (std::vector<std::string>{socket, filled, "level_penal_star_1_1.png",
                                                               "level_penal_star_1_2.png", socket, filled}));
}

// U is 5, so puzzles 1 to 3 all lie below it and only their records can decide between solved and
// locked.
TEST_F(PuzzleSelection, SavedRecordsOutsideTheirRangeReadAsTheirLimits) {
    setInt(game::unlockedPuzzleKey(1, 1), 5);
    complete(1, 9);  // a rating no completion writes: the best there is
    // A rating below 1 counts as none, so the row is locked although its puzzle comes before U.
    complete(2, -3);
    // Adding 2 to INT_MAX overflows an int, so the count has to be rejected before the rating's
    // index is worked out from it.
    setInt(game::puzzleRecordKey(1, 1, 3, game::kWordCountIndex), INT_MAX);  // no such record
    // A plausible rating at index 1, where a count of -1 would point; it must not be taken for
    // this puzzle's rating.
    setInt(game::puzzleRecordKey(1, 1, 3, 1), 2);
    sub_level_Screen* screen = openSelection(1, 1);
    EXPECT_EQ(screen->shownState(1), State::Solved);
    // Index 2 holds a socket for ratings 1 to 3, so the medal picture there shows that the 9 was
    // read as 4.
    EXPECT_EQ(stars(screen->row(1))[2], "level_penal_star_1_1.png");
    EXPECT_EQ(screen->shownState(2), State::Locked);
    EXPECT_EQ(screen->shownState(3), State::Locked);
}

// --- Miniatures ---------------------------------------------------------------------------

struct MiniatureCase {
    int P;
    int N;
    // Must hold N * N letters, as the test reads one for each cell.
    const char* letters;  // the letters the cells show, row by row from the top left
};

TEST_F(PuzzleSelection, MiniaturesDrawTheGridsOfTheLevelData) {
    sub_level_Screen* screen = openSelection(1, 1);
    const MiniatureCase cases[] = {
        {1, 2, "OTSM"},
        {2, 3, "ABCDEFGHI"},  // lower case in the data
        {3, 4, "WORDSEARCHGAMEXY"},
        {7, 8, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL"},
        {19, 0, ""},  // missing from the level data: an empty board
    };
    for (const MiniatureCase& c : cases) {
        SCOPED_TRACE("puzzle " + std::to_string(c.P));
        const engine::Sprite* mini = screen->miniature(c.P);
        EXPECT_EQ(mini->getTextureName(), "penal_area_box.png");
        EXPECT_FLOAT_EQ(mini->getScaleX(), 0.17f);
        EXPECT_FLOAT_EQ(mini->getScaleY(), 0.15f);
        // Fatal, because the loop below indexes the children by k. For puzzle 19 this expects 0
        // children, and the loop with its divisions by n is then skipped.
        ASSERT_EQ(mini->getChildrenCount(), static_cast<size_t>(c.N * c.N));
        const engine::Size box = mini->getContentSize();
        const float n = static_cast<float>(c.N);
        for (int k = 0; k < c.N * c.N; ++k) {
            const auto* cell =
                dynamic_cast<const engine::Sprite*>(mini->getChildren()[static_cast<size_t>(k)].get());
            ASSERT_NE(cell, nullptr);
            const char letter = c.letters[k];
            // Tags number the letters from 1, so A is 1 and Z is 26, whatever the case in the
            // level data.
            EXPECT_EQ(cell->getTag(), letter - 'A' + 1);
            const auto* text = dynamic_cast<const engine::Label*>(cell->getChildren().front().get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getString(), std::string(1, letter));
            // Cells are stored row by row: with N = 3, k = 5 gives column 2 and row 1, the letter
            // F.
            const int col = k % c.N, row = k / c.N;
            // Columns share the width less a margin of 5 on each side. A box 310 wide with N = 3
            // would have its centres at 55, 155 and 255.
            EXPECT_NEAR(cell->getPositionX(), (box.width - 10) / n * (col + 0.5f) + 5, 0.01f);
            // y grows upwards, so the first row is measured down from the top edge; there is no
            // margin in this direction.
            EXPECT_NEAR(cell->getPositionY(), box.height - box.height / n * (row + 0.5f), 0.01f);
            // The cell's size comes from the full width without the margins, so it is 10 / n wider
            // than the distance between columns.
            EXPECT_NEAR(cell->getScale() * cell->getContentSize().width, box.width / n, 0.01f);
        }
    }
}

// --- Taps, drags and leaving -----------------------------------------------------------------

struct DragCase {
    const char* name;
    float dy;
    bool opens;
};

class SelectionRowDrag : public PuzzleSelection, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SelectionRowDrag, OnlyATapStartsAPuzzle) {
    probe(ui::kPuzzleScreen);
    // Makes row 2 the open one, so a drag that opens nothing was stopped by its distance and not
    // by a lock.
    setInt(game::unlockedPuzzleKey(1, 1), 2);
    sub_level_Screen* screen = openSelection(1, 1);
    drag(screen->row(2), GetParam().dy);
    advance(1.2);
    EXPECT_EQ(opened(ui::kPuzzleScreen), GetParam().opens ? 1 : 0);
    if (GetParam().opens) {
        EXPECT_EQ(Sub_level_sub_int, 2);
    }
}

// The same limit as on the package screen: 9 units up still count as a tap, 10 either way as a
// drag.
INSTANTIATE_TEST_SUITE_P(Drags, SelectionRowDrag,
                         ::testing::Values(DragCase{"Tap", 0, true}, DragCase{"NineUp", 9, true},
                                           DragCase{"TenUp", 10, false}, DragCase{"TenDown", -10, false},
                                           DragCase{"Scroll", 300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleSelection, AnOpenRowStartsItsPuzzleALockedRowNothing) {
    setInt(game::unlockedPuzzleKey(1, 1), 2);
    complete(1, 3);
    sub_level_Screen* screen = openSelection(1, 1);
    tapNode(screen->row(3));  // locked
    advance(1.0);
    // The same object must still be running, which rules out a rebuilt selection screen as well as
    // a puzzle.
    EXPECT_EQ(runningScreen<sub_level_Screen>(), screen);
    EXPECT_FALSE(screen->tapLocked());

    tapNode(screen->row(1));  // solved: played again
    tapNode(screen->row(2));  // held off: the first tap is the only one
    advance(0.6);
    auto* puzzle = runningScreen<play_area>();
    ASSERT_NE(puzzle, nullptr);
    // Puzzle 1 and not 2: the second tap neither started its own puzzle nor changed the number
    // chosen by the first.
    EXPECT_EQ(Sub_level_sub_int, 1);
    EXPECT_EQ(lavel_int, 1);
    EXPECT_EQ(sub_level_int, 1);
}

TEST_F(PuzzleSelection, ARowFarDownTheListAfterAScroll) {
    probe(ui::kPuzzleScreen);
    setInt(game::unlockedPuzzleKey(1, 1), 21);
    // U = 21 alone is not enough: without a rating, a puzzle below U reads as locked and row 19
    // would not open.
    for (int P = 1; P <= 20; ++P) complete(P, 2);
    sub_level_Screen* screen = openSelection(1, 1);
    const Vec2 start = centreOf(screen->row(3));
    touchDown(start);
    // The 3000 units are meant to exceed what the list can scroll, so the offset stops at 0, its
    // bottom, and row 19 can be tapped.
    for (int k = 1; k <= 30; ++k) touchMove(start + Vec2(0, 100.0f * k));
    touchUp(start + Vec2(0, 3000));
    EXPECT_NEAR(screen->list().scroll->getContentOffset().y, 0.0f, 0.01f);  // at its bottom
    tapNode(screen->row(19));
    advance(0.6);
    EXPECT_EQ(opened(ui::kPuzzleScreen), 1);
    EXPECT_EQ(Sub_level_sub_int, 19);
}

TEST_F(PuzzleSelection, BackButtonGoesThroughTheLoadingScreenToThePackage) {
    sub_level_Screen* screen = openSelection(1, 1);
    // Starts from another value, so the 1 found later must have been written on the way back.
    AdWhichDisplay = 2;
    tapNode(screen->backButton());
    advance(0.45);
    EXPECT_EQ(runningScreen<sub_level_Screen>(), screen);
    // Brings the wait to 0.6 s. The selection screen was still running at 0.45 s, so the change
    // comes between the two.
    advance(0.15);
    EXPECT_NE(runningScreen<Loading_Screen>(), nullptr);
    EXPECT_EQ(AdWhichDisplay, 1);
    advance(3.1);
    auto* package = runningScreen<level_Screen>();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->title()->getString(), "Easy");
}

TEST_F(PuzzleSelection, AwardButtonOpensTheQuestsToReturnHere) {
    sub_level_Screen* screen = openSelection(1, 1);
    tapNode(screen->awardButton());
    // Read before any time passes: the tap stores where to return to, and the quests screen opens
    // later.
    EXPECT_EQ(Quest_level_int, 2);
    advance(0.6);
    EXPECT_EQ(probeOnScreen(), ui::kQuestsScreen);
}

TEST_F(PuzzleSelection, BackKeyLeavesAtOnceEvenAfterATapAndOnlyOnce) {
    probe(ui::kLoadingScreen);
    probe(ui::kPuzzleScreen);
    sub_level_Screen* screen = openSelection(1, 1);
    tapNode(screen->row(1));
    // Makes sure that the tap on the row took the lock, otherwise the test would not show that the
    // key ignores it.
    ASSERT_TRUE(screen->tapLocked());
    pressBack();
    pressBack();
    // No time has passed since the presses, so the key acts without a button's delay, and the
    // second press adds no second opening.
    EXPECT_EQ(opened(ui::kLoadingScreen), 1);
    EXPECT_EQ(AdWhichDisplay, 1);
    advance(1.0);
    EXPECT_EQ(opened(ui::kLoadingScreen), 1);
    // The start of puzzle 1 was still waiting when the key was pressed. A full second is past its
    // delay, so it has been dropped and not just put off.
    EXPECT_EQ(opened(ui::kPuzzleScreen), 0);
    EXPECT_EQ(probeOnScreen(), ui::kLoadingScreen);
}

TEST_F(PuzzleSelection, ABuiltScreenTakesTouchesWhateverCameBefore) {
    issubPopupOpen = true;  // left by the screen before
    probe(ui::kPuzzleScreen);
    sub_level_Screen* screen = openSelection(1, 1);
    // Building the screen clears the flag; if it stayed true, the tap below could be taken for one
    // behind a popup and ignored.
    EXPECT_FALSE(issubPopupOpen);
    tapNode(screen->row(1));
    advance(0.6);
    EXPECT_EQ(opened(ui::kPuzzleScreen), 1);
}

}  // namespace
}  // namespace screentest
