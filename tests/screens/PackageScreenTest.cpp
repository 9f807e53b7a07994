// The package screen through its real touches and keys in simulated time.

#include <gtest/gtest.h>

#include "ListsFixture.h"
#include "app/Loading_Screen.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"

namespace screentest {
namespace {

using engine::Vec2;

// Adds nothing to ListsFixture but a suite name of its own, and is the base of the opening, drag
// and closed-package fixtures below, so setup put here would run for all of them.
class PackageScreen : public ListsFixture {};

// --- Opening a package ------------------------------------------------------------------

struct OpeningCase {
    const char* name;
    int L;
    int previous;  // "level_info_%d" (L - 1) stored before the visit
    int own;       // "level_info_%d" (L) stored before the visit
    bool open;
    int ownAfter;  // "level_info_%d" (L) after the visit
};

// WithParamInterface is mixed in beside the fixture so that TEST_P bodies get both the screen
// helpers and GetParam().
class PackageOpening : public PackageScreen, public ::testing::WithParamInterface<OpeningCase> {};

// Stores the progress of the package before and of this one, opens the screen and compares the
// stored value, the lock layer, the popup and the eight rows with the case.
TEST_P(PackageOpening, ByThePreviousPackagesProgress) {
    const OpeningCase& c = GetParam();
    // Package 1 has none before it, so no key for a package 0 is written.
    if (c.L >= 2) setInt(game::levelInfoKey(c.L - 1), c.previous);
    setInt(game::levelInfoKey(c.L), c.own);

    level_Screen* screen = openPackage(c.L);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(getInt(game::levelInfoKey(c.L)), c.ownAfter);
    EXPECT_EQ(screen->lockLayer() != nullptr, !c.open);
    EXPECT_EQ(screen->popupCode(), c.open ? 0 : level_Screen::kInfoPanel);
    // A row is open only if the package is open and S is within the stored progress. With ownAfter
    // 4, rows 1 to 4 are open and 5 to 8 locked; in a closed package all eight are locked.
    for (int S = 1; S <= 8; ++S) EXPECT_EQ(screen->isRowLocked(S), S > c.ownAfter || !c.open) << "row " << S;

    // A second visit changes nothing.
    screen = openPackage(c.L);
    // The first visit to an open package turns a stored 0 into 1. Opening it again must not count
    // further or reset the value.
    EXPECT_EQ(getInt(game::levelInfoKey(c.L)), c.ownAfter);
}

// Each of packages 2 to 5 has a case one below its threshold and one on it: the package before
// must have reached 2, 3, 6 and 2 respectively. The names become test name suffixes, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Thresholds, PackageOpening,
                         ::testing::Values(OpeningCase{"EasyAlwaysOpen", 1, 0, 1, true, 1},
                                           OpeningCase{"NormalClosedAtOne", 2, 1, 0, false, 0},
                                           OpeningCase{"NormalOpensAtTwo", 2, 2, 0, true, 1},
                                           OpeningCase{"NormalVisitedBeforeKeepsItsProgress", 2, 9, 4, true,
                                                       4},
                                           OpeningCase{"HardClosedAtTwo", 3, 2, 0, false, 0},
                                           OpeningCase{"HardOpensAtThree", 3, 3, 0, true, 1},
                                           OpeningCase{"ExtremeClosedAtFive", 4, 5, 0, false, 0},
                                           OpeningCase{"ExtremeOpensAtSix", 4, 6, 0, true, 1},
                                           OpeningCase{"VarietyClosedAtOne", 5, 1, 0, false, 0},
                                           OpeningCase{"VarietyOpensAtTwo", 5, 2, 0, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Rows ---------------------------------------------------------------------------------

TEST_F(PackageScreen, RowsShowTitleTextStarsAndLocks) {
    // Progress 3 opens rows 1 to 3, which makes row 4 the first locked one.
    setInt(game::levelInfoKey(1), 3);
    setInt(game::subPackageStarsKey(1, 1), 60);
    setInt(game::subPackageStarsKey(1, 2), 7);
    setInt(game::subPackageStarsKey(1, 4), 12);  // stars of a row locked again are not shown

    level_Screen* screen = openPackage(1);
    EXPECT_EQ(screen->title()->getString(), "Easy");
    // Indexed by S, so entry 0 only fills the gap. Entries 4 to 8 are null pointers and must not
    // be compared with a string, which is why they are read only for unlocked rows; raising the
    // stored progress above 3 needs more entries here.
    const char* counters[9] = {"", "60/60", "07/60", "00/60"};
    for (int S = 1; S <= 8; ++S) {
        SCOPED_TRACE("row " + std::to_string(S));
        EXPECT_EQ(screen->rowTitle(S)->getString(), Sub_name_head[S]);
        // Row 1 reads "2x2 grid, 1 words" and row 8 "9x9 grid, 8 words": the grid side is S + 1,
        // and the word is not made singular.
        EXPECT_EQ(screen->rowSizeText(S)->getString(), std::to_string(S + 1) + "x" + std::to_string(S + 1) +
                                                           " grid, " + std::to_string(S) + " words");
        const bool locked = S > 3;
        EXPECT_EQ(screen->isRowLocked(S), locked);
        EXPECT_EQ(screen->rowCounter(S)->isVisible(), !locked);
        if (!locked) {
            EXPECT_EQ(screen->rowCounter(S)->getString(), counters[S]);
        }
        const uint8_t opacity = locked ? 200 : 255;
        EXPECT_EQ(screen->row(S)->getOpacity(), opacity);
        EXPECT_EQ(screen->rowTitle(S)->getOpacity(), opacity);
        EXPECT_EQ(screen->rowSizeText(S)->getOpacity(), opacity);
    }
    // Sub-package 1 at the top of the list, 8 at its bottom; the list opens at its top.
    EXPECT_EQ(screen->row(8)->getPositionY(), 75.0f);
    // Rows lie 160 apart with y growing upwards, so row 1 sits at 75 + 1120 = 1195. Eight rows of
    // 160 make the content height of 1280 checked below.
    EXPECT_EQ(screen->row(1)->getPositionY(), 75.0f + 7 * 160.0f);
    const auto& list = screen->list();
    EXPECT_EQ(list.scroll->getScrollContentSize().height, 1280.0f);
    // An offset of 0 shows the bottom of the content, so the top is reached by moving it down by
    // the height that does not fit. A view 900 high would give -380.
    EXPECT_EQ(list.scroll->getContentOffset().y, -(1280.0f - list.scroll->getViewSize().height));
}

// Progress 2 unlocks both rows, as a locked row would hide its counter. The 999 is cut to 60, and
// the -5 is raised to 0 and still padded to two digits.
TEST_F(PackageScreen, StarTotalsOutsideTheirRangeShowTheirLimits) {
    setInt(game::levelInfoKey(1), 2);
    setInt(game::subPackageStarsKey(1, 1), 999);
    setInt(game::subPackageStarsKey(1, 2), -5);
    level_Screen* screen = openPackage(1);
    EXPECT_EQ(screen->rowCounter(1)->getString(), "60/60");
    EXPECT_EQ(screen->rowCounter(2)->getString(), "00/60");
}

// Whether a touch that went down on row 1 and travelled (dx, dy) opens it.
struct DragCase {
    const char* name;
    float dx, dy;
    bool opens;
};

class PackageRowDrag : public PackageScreen, public ::testing::WithParamInterface<DragCase> {};

// The touch goes down on an unlocked row, so only the distance travelled can decide whether it
// opens.
TEST_P(PackageRowDrag, OnlyATapOpensARow) {
    const DragCase& c = GetParam();
    probe(ui::kPuzzleSelectionScreen);
    level_Screen* screen = openPackage(1);
    // drag() takes the vertical distance first, the reverse of the order in DragCase.
    drag(screen->row(1), c.dy, c.dx);
    // Longer than the half second or so between a tap and the change of screen, so a count of 0
    // means that nothing is still on its way.
    advance(1.2);
    EXPECT_EQ(opened(ui::kPuzzleSelectionScreen), c.opens ? 1 : 0);
    if (c.opens) {
        EXPECT_EQ(sub_level_int, 1);
    }
}

// The limit is 10 units in either vertical direction: 9 is still a tap, 10 is a drag. Sideways
// travel does not count, since the list scrolls only vertically.
INSTANTIATE_TEST_SUITE_P(Drags, PackageRowDrag,
                         ::testing::Values(DragCase{"Tap", 0, 0, true}, DragCase{"NineUp", 0, 9, true},
                                           DragCase{"NineDown", 0, -9, true},
                                           DragCase{"SidewaysIsStillATap", 40, 0, true},
                                           DragCase{"TenUp", 0, 10, false},
                                           DragCase{"TenDown", 0, -10, false},
                                           DragCase{"Scroll", 0, 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackageScreen, AnUnlockedRowOpensItsSubPackageOnceALockedOneNothing) {
    probe(ui::kPuzzleSelectionScreen);
    // Progress 2 in package 2 makes row 3 its first locked row; the 9 in package 1 is above the 2
    // that package 2 needs to be open.
    setInt(game::levelInfoKey(2), 2);
    setInt(game::levelInfoKey(1), 9);
    level_Screen* screen = openPackage(2);

    tapNode(screen->row(3));  // locked
    advance(1.0);
    EXPECT_EQ(opened(ui::kPuzzleSelectionScreen), 0);
    // A tap on a locked row must leave the tap lock free, or the tap on row 2 that follows would
    // be ignored.
    EXPECT_FALSE(screen->tapLocked());

    tapNode(screen->row(2));
    tapNode(screen->row(1));  // the tap lock holds off a second row
    EXPECT_TRUE(screen->tapLocked());
    // The two waits bracket the delay: nothing has opened after 0.45 s, and the screen is there by
    // 0.55 s.
    advance(0.45);
    EXPECT_EQ(opened(ui::kPuzzleSelectionScreen), 0);
    advance(0.1);
    EXPECT_EQ(opened(ui::kPuzzleSelectionScreen), 1);
    // The value 2 shows that the first tap decided, and that the held-off tap on row 1 did not
    // overwrite the choice.
    EXPECT_EQ(sub_level_int, 2);
    EXPECT_EQ(probeOnScreen(), ui::kPuzzleSelectionScreen);
}

TEST_F(PackageScreen, ARowScrolledIntoViewOpensItself) {
    probe(ui::kPuzzleSelectionScreen);
    // With 9 stored, no S from 1 to 8 is above the progress, so every row is unlocked and row 7
    // can open.
    setInt(game::levelInfoKey(1), 9);
    level_Screen* screen = openPackage(1);
    // Drag the list up by 500: rows 6 to 8 come into view.
    const Vec2 start = centreOf(screen->row(3));
    touchDown(start);
    // Ten moves of 50 make up the 500, and the finger is lifted where the last move ended, so the
    // release adds no travel.
    for (int k = 1; k <= 10; ++k) touchMove(start + Vec2(0, 50.0f * k));
    touchUp(start + Vec2(0, 500));
    advance(1.0);
    // The drag began on row 3, which is unlocked; without the drag limit its release would have
    // opened that row.
    EXPECT_EQ(opened(ui::kPuzzleSelectionScreen), 0);

    tapNode(screen->row(7));
    advance(1.0);
    EXPECT_EQ(opened(ui::kPuzzleSelectionScreen), 1);
    EXPECT_EQ(sub_level_int, 7);
}

// --- Buttons and keys ----------------------------------------------------------------------

TEST_F(PackageScreen, BackAndAwardButtons) {
    probe(ui::kHomeScreen);
    level_Screen* screen = openPackage(1);
    tapNode(screen->awardButton());
    // Set by the tap itself, before any time passes. The puzzle selection screen stores 2 here
    // instead, which tells the two origins apart.
    EXPECT_EQ(Quest_level_int, 1);
    EXPECT_EQ(screen->viewCode(), level_Screen::kViewQuests);
    tapNode(screen->backButton());  // the tap lock holds
    advance(0.6);
    EXPECT_EQ(probeOnScreen(), ui::kQuestsScreen);
    EXPECT_EQ(opened(ui::kHomeScreen), 0);

    // The award button has already led away from the first screen, so the back button needs a new
    // one whose tap lock is free.
    screen = openPackage(1);
    tapNode(screen->backButton());
    advance(0.6);
    EXPECT_EQ(probeOnScreen(), ui::kHomeScreen);
    EXPECT_FALSE(issubPopupOpen);
}

TEST_F(PackageScreen, BackKeyTwiceWithinASecondActsOnce) {
    probe(ui::kHomeScreen);
    level_Screen* screen = openPackage(1);
    pressBack();
    // The first press switches the key off at once, so the second, made in the same instant, is
    // not heard and home opens once.
    EXPECT_FALSE(screen->backKeyEnabled());
    pressBack();
    advance(0.6);
    EXPECT_EQ(opened(ui::kHomeScreen), 1);
    EXPECT_EQ(probeOnScreen(), ui::kHomeScreen);
}

TEST_F(PackageScreen, TheHaloTurns) {
    level_Screen* screen = openPackage(1);
    const float before = screen->halo()->getRotation();
    advance(2.5);
    // Half a turn in 2.5 s is 72 degrees a second; the tolerance of 1 degree allows for time
    // advancing in steps.
    EXPECT_NEAR(screen->halo()->getRotation() - before, 180.0f, 1.0f);
}

// --- A closed package ------------------------------------------------------------------------

class ClosedPackage : public PackageScreen {
  protected:
    // Package 3 while Normal (open) has only its first sub-package done.
    level_Screen* openClosed() {
        setInt(game::levelInfoKey(1), 9);
        // Package 3 opens at 3, so 2 leaves it one short, while the 9 above keeps package 2 open
        // for the jump board to lead to.
        setInt(game::levelInfoKey(2), 2);
        level_Screen* screen = openPackage(3);
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so do
        // not compile in a function that returns a pointer.
        EXPECT_NE(screen->lockLayer(), nullptr);
        return screen;
    }
    static void expectPanelAt(const level_Screen* screen, float y) {
        EXPECT_NEAR(screen->infoPanel()->getPositionX(), GameLayerPositionX, 0.01f);
        EXPECT_NEAR(screen->infoPanel()->getPositionY(), y, 0.01f);
    }
};

TEST_F(ClosedPackage, TheInformationPanelComesInAndGoesToTheLockView) {
    level_Screen* screen = openClosed();
    EXPECT_EQ(screen->lockLayer()->getLocalZOrder(), 5);
    // At y 2236 the panel waits before it slides in, and it returns there when closed. The popup
    // flag is still false during this wait.
    expectPanelAt(screen, 2236);
    EXPECT_FALSE(issubPopupOpen);

    advance(0.5 + 0.55);
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_FALSE(screen->list().scroll->isTouchEnabled());
    expectPanelAt(screen, GameLayerPositionY);
    EXPECT_EQ(screen->jumpBoard()->getTextureName(), "unlock_level_back_bord_3.png");

    // Rows and the award button behind the panel do nothing.
    tapNode(screen->row(1));
    tapNode(screen->awardButton());
    advance(1.0);
    EXPECT_EQ(opened(ui::kQuestsScreen), 0);

    // The close button: the panel leaves, the lock view stays.
    tapNode(screen->infoCloseButton());
    tapNode(screen->infoCloseButton());  // held off by the tap lock
    advance(0.5 + 0.55);
    EXPECT_EQ(screen->popupCode(), level_Screen::kLockView);
    // The lock view counts as a popup too, so the flag stays true although the panel has gone.
    EXPECT_TRUE(issubPopupOpen);
    expectPanelAt(screen, 2236);
    advance(0.3);
    // The lock taken by the close button must be free by now, 1.35 s after that tap, or the tap on
    // the lock picture would do nothing.
    EXPECT_FALSE(screen->tapLocked());

    // The lock picture brings the panel back.
    tapNode(screen->lockPicture());
    advance(0.5 + 0.55);
    EXPECT_EQ(screen->popupCode(), level_Screen::kInfoPanel);
    EXPECT_TRUE(issubPopupOpen);
    expectPanelAt(screen, GameLayerPositionY);
}

TEST_F(ClosedPackage, TheJumpBoardOpensThePackageBefore) {
    level_Screen* screen = openClosed();
    advance(1.1);
    tapNode(screen->jumpBoard());
    // Cleared by the tap, not by the later change of screen, so the package opened next does not
    // start with a popup marked open.
    EXPECT_FALSE(issubPopupOpen);
    advance(0.6);
    auto* before = runningScreen<level_Screen>();
    ASSERT_NE(before, nullptr);
    // Both screens are of type level_Screen, so finding one running proves nothing until it is
    // shown to be another object.
    EXPECT_NE(before, screen);
    EXPECT_EQ(lavel_int, 2);
    EXPECT_EQ(before->title()->getString(), "Normal");
    EXPECT_EQ(before->lockLayer(), nullptr);
    EXPECT_FALSE(before->isRowLocked(1));
}

TEST_F(ClosedPackage, FromTheLockViewTheBackButtonGoesHome) {
    probe(ui::kHomeScreen);
    level_Screen* screen = openClosed();
    advance(1.1);
    tapNode(screen->infoCloseButton());
    advance(1.1);
    // Stops the test here if the panel is still in, since the back button is meant to be tapped
    // from the lock view.
    ASSERT_EQ(screen->popupCode(), level_Screen::kLockView);
    tapNode(screen->backButton());
    EXPECT_FALSE(issubPopupOpen);
    advance(0.6);
    EXPECT_EQ(probeOnScreen(), ui::kHomeScreen);
    EXPECT_FALSE(issubPopupOpen);
}

TEST_F(ClosedPackage, BackKeyClosesThePanelThenGoesHomeOncePerSecond) {
    probe(ui::kHomeScreen);
    level_Screen* screen = openClosed();
    advance(1.1);
    pressBack();
    EXPECT_FALSE(screen->backKeyEnabled());
    advance(0.6);
    EXPECT_EQ(screen->popupCode(), level_Screen::kLockView);
    EXPECT_TRUE(issubPopupOpen);
    pressBack();  // within the second: not heard
    advance(0.1);
    EXPECT_EQ(opened(ui::kHomeScreen), 0);

    // Brings the time since the first press to 0.6 + 0.1 + 0.35 = 1.05 s, just past the second for
    // which the key is off.
    advance(0.35);
    EXPECT_TRUE(screen->backKeyEnabled());
    pressBack();  // from the lock view: home at once
    // Checked with no time advanced: from the lock view the key changes screen at once, without
    // the delay that a button has.
    EXPECT_EQ(opened(ui::kHomeScreen), 1);
    EXPECT_FALSE(issubPopupOpen);
    advance(0.1);
    EXPECT_EQ(probeOnScreen(), ui::kHomeScreen);
}

// The flag is global and outlives the screen. Leaving takes about half a second, during which the
// panel still falls due, so the check comes after the change of screen to prove that the flag did
// not stay raised.
TEST_F(ClosedPackage, LeavingBeforeThePanelIsInLeavesNoPopupOpen) {
    level_Screen* screen = openClosed();
    // The award button is tapped before the panel starts to slide in.
    advance(0.2);
    tapNode(screen->awardButton());
    advance(0.7);
    EXPECT_EQ(probeOnScreen(), ui::kQuestsScreen);
    EXPECT_FALSE(issubPopupOpen);
}

}  // namespace
}  // namespace screentest
