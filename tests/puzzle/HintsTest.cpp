// Hints on the real screen: the cycle with skips, the cost, the disabled
// button, the zero balance and the shop handshake.

#include "PlayFixture.h"
#include "engine/Label.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/Progress.h"

namespace puzzletest {
namespace {

class Hints : public PlayFixture {
  protected:
    void hint() {
        tapBar(5);
        advance(0.85);
    }
    std::vector<int> revealed() const { return screen->board.revealedLetters; }
};

// 1/1/4: S U N / C A R / P E N; words SUN, CAR, PEN.

TEST_F(Hints, CycleThroughTheWordsSkippingFoundAndFullOnesUntilDisabled) {
    open(1, 1, 4);
    for (int i = 0; i < 4; ++i) hint();
    EXPECT_EQ(revealed(), (std::vector<int>{2, 1, 1}));  // words 1, 2, 3, 1
    EXPECT_TRUE(store().getBoolForKey("Is_Used_Help"));
    for (auto [j, m] : {std::pair{0, 1}, {0, 2}, {1, 1}, {2, 1}}) {
        EXPECT_TRUE(boxFilled(j, m)) << j << m;
        EXPECT_EQ(wordBox(j, m).box->getOpacity(), 200);
        EXPECT_EQ(wordBox(j, m).letter->getOpacity(), 200);
    }
    EXPECT_TRUE(boxEmpty(0, 3));

    trace({4, 5, 6});  // CAR found: skipped from now on
    advance(1.1);
    hint();  // cursor 1 -> CAR skipped -> PEN
    EXPECT_EQ(revealed(), (std::vector<int>{2, 1, 2}));
    hint();  // SUN's last letter
    EXPECT_EQ(revealed(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(screen->hud.barButtons[5]->getOpacity(), 255);
    hint();  // SUN full, CAR found -> PEN's last letter: nothing can take a hint now
    EXPECT_EQ(revealed(), (std::vector<int>{3, 1, 3}));
    EXPECT_TRUE(screen->board.noHintPossible);
    EXPECT_EQ(screen->hud.barButtons[5]->getOpacity(), 150);
    EXPECT_EQ(screen->hud.barLabels[5]->getOpacity(), 150);
    EXPECT_EQ(screen->hud.hintCounter->getOpacity(), 150);
    // Seven hints on an unsolved puzzle cost seven; the disabled button takes no tap.
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 3);
    EXPECT_EQ(screen->hud.hintCounter->getString(), "(03)");
    tapBar(5);
    EXPECT_FALSE(screen->touch_lock);
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 3);
}

TEST_F(Hints, CompletedPuzzleGivesHintsForFree) {
    store().setIntegerForKey(game::puzzleRecordKey(1, 1, 4, 5), 3);  // best rating 3 stars
    open(1, 1, 4);
    hint();
    hint();
    EXPECT_EQ(revealed(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 10);
    EXPECT_EQ(screen->hud.hintCounter->getString(), "(10)");
}

TEST_F(Hints, ZeroBalanceOpensTheVideoOffer) {
    store().setIntegerForKey("hint_unit", 0);
    open(1, 1, 4);
    EXPECT_EQ(screen->hud.hintCounter->getString(), "(00)");
    tapBar(5);
    EXPECT_TRUE(screen->touch_lock);
    EXPECT_EQ(screen->action_int, 101);
    EXPECT_EQ(revealed(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(store().getBoolForKey("Is_Used_Help"));
    // Scale_Layer runs 0.8 s after the tap (the lock goes at the same time).
    advance(0.75);
    EXPECT_TRUE(screen->isScheduled("Scale_Layer"));
    advance(0.1);
    EXPECT_FALSE(screen->isScheduled("Scale_Layer"));
}

TEST_F(Hints, ShopHandshakeRefreshesTheCounter) {
    open(1, 1, 4);
    UpdateBool = true;  // a stale flag is cleared by the tap
    tapBar(4);
    EXPECT_TRUE(Shop_open);
    EXPECT_FALSE(UpdateBool);
    EXPECT_TRUE(screen->isScheduled("UpdateHintLabal"));
    // The shop is pushed over the screen (which pauses it); what the poll does
    // when the shop reports a change:
    screen->UpdateHintLabal();
    EXPECT_TRUE(screen->isScheduled("UpdateHintLabal"));  // nothing reported yet
    store().setIntegerForKey("hint_unit", 25);
    UpdateBool = true;
    screen->UpdateHintLabal();
    EXPECT_EQ(screen->hud.hintCounter->getString(), "(25)");
    EXPECT_EQ(game::hintBalance(), 25);
    EXPECT_FALSE(UpdateBool);
    EXPECT_FALSE(screen->isScheduled("UpdateHintLabal"));
}

}  // namespace
}  // namespace puzzletest
