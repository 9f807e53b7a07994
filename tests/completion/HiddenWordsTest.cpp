// Hidden words through the real screen: a new find and a repeated one, the
// golden word across plays, the quest counters, the all-found badge, and the
// words list panel with its layout, font sizes and its two ways to open.

#include <string>

#include "CompletionFixture.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "ui/Layout.h"

namespace completiontest {
namespace {

// Finds hidden words by tracing board cells on the running puzzle screen, then reads the result
// from three places: the stored counters and records, the board's own fields, and the nodes the
// player sees. Where a test seeds the store it does so before open(), because the screen takes
// earlier finds from the records as it opens. trace() or tap() follows, and advance() lets
// simulated seconds pass until the lock or a panel's slide is over. The wait between two traces
// matters: a new hidden find holds touch_lock for 0.7 s per letter.
class HiddenWordsTest : public CompletionFixture {
  protected:
    // Starts a second scenario inside one test from an empty store, so counters and records of the
    // first cannot leak in. issubPopupOpen is a global outside the store and has to be reset by
    // hand.
    void freshStore() {
        store().open(":memory:");
        setInt("hint_unit", 10);
        setInt("Rendum_Word", 1);
        store().setBoolForKey("Fist_time_User", true);
        store().flush();
        issubPopupOpen = false;
    }
    void traceCow() { trace({1, 4, 7}); }  // hidden word 0 of puzzle B
    void traceAre() { trace({2, 5, 8}); }  // hidden word 1
    void openWordsButton() {
        tap(ui::viewPointTop(575, 1075));
        advance(1.1);
    }
    engine::Vec2 closeButton() const { return worldOf(screen->wordsList.close); }
};

// Puzzle B: W = 3, so hidden word j is record index 3 + j.
TEST_F(HiddenWordsTest, ANewFindIsNoAttemptAndItsLettersFlyToTheWordsButton) {
    open(1, 1, 2);
    traceCow();
    EXPECT_EQ(screen->board.attempt_count, 0);
    EXPECT_EQ(getInt(K(3)), 1);
    EXPECT_EQ(getInt(K(4)), 0);
    EXPECT_EQ(getInt("Leaderboard_Hidden_Word"), 1);
    EXPECT_EQ(screen->board.new_hidden_found, 1);
    EXPECT_EQ(screen->wordsList.revealedCount, 1);
    EXPECT_EQ(screen->wordsList.entries[3].label->getString(), "COW");
    EXPECT_TRUE(screen->wordsList.entries[3].check->isVisible());
    EXPECT_EQ(screen->wordsList.entries[4].label->getString(), "???");
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(screen->board.tiles[k].state, play_area::TileState::Normal) << k;
        EXPECT_EQ(screen->board.tiles[k].box->getOpacity(), 255) << k;
    }

    // The preview letters fly off, the last letter first.
    EXPECT_EQ(screen->getChildByTag(10001), nullptr) << "the preview row is free for the next selection";
    engine::Node* first = screen->getChildByTag(10501);
    engine::Node* last = screen->getChildByTag(10503);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    const engine::Vec2 firstStart = first->getPosition(), lastStart = last->getPosition();
    // At 0.4 s letter 3, which starts at 0.2 s, is on its way, while letter 1 waits until 0.6 s.
    advance(0.4);
    EXPECT_NE(last->getPosition(), lastStart);
    EXPECT_EQ(first->getPosition(), firstStart);
    advance(0.35);  // letter 3 arrives at 0.2 + 0.5 s
    EXPECT_EQ(screen->getChildByTag(10503), nullptr);
    ASSERT_NE(screen->getChildByTag(10501), nullptr);
    advance(0.4);  // letter 1 arrives at 0.6 + 0.5 s
    EXPECT_EQ(screen->getChildByTag(10501), nullptr);

    // The lock is released 0.7 s per letter after the touch up.
    EXPECT_TRUE(screen->touch_lock);
    advance(0.8);  // 1.95 s
    EXPECT_TRUE(screen->touch_lock);
    // Now at 2.15 s, just past the 3 x 0.7 = 2.1 s of a three-letter word.
    advance(0.2);
    EXPECT_FALSE(screen->touch_lock);
}

TEST_F(HiddenWordsTest, LettersEndAtTheWordsButton) {
    open(1, 1, 2);
    traceCow();
    engine::Node* letter = screen->getChildByTag(10503);
    ASSERT_NE(letter, nullptr);
    const engine::Vec2 start = worldOf(letter);
    advance(0.45);  // half-way through its 0.5 s move, which starts after 0.2 s
    // In a straight move at even speed the middle is (start + target) / 2, so the target is twice
    // the middle minus the start. This reads the goal without waiting for the letter, which is
    // removed when it arrives.
    const engine::Vec2 target = worldOf(letter) * 2.0f - start;
    const engine::Vec2 button = worldOf(screen->hud.barButtons[7]);
    EXPECT_NEAR(target.x, button.x, 1.0f);
    EXPECT_NEAR(target.y, button.y, 1.0f);
}

TEST_F(HiddenWordsTest, AFoundWordAgainShowsTheBannerCostsAnAttemptAndFreesTheLockAfterHalfASecond) {
    setInt(game::puzzleRecordKey(1, 1, 2, 3), 1);  // COW found in an earlier play
    open(1, 1, 2);
    const float parked = screen->hud.undu_penal->getPositionY();
    EXPECT_FLOAT_EQ(parked, ui::viewPoint(320, 1500).y);
    traceCow();
    EXPECT_EQ(screen->board.attempt_count, 1);
    EXPECT_EQ(screen->board.new_hidden_found, 0);
    EXPECT_EQ(getInt("Leaderboard_Hidden_Word"), 0);
    EXPECT_EQ(screen->wordsList.revealedCount, 1);
    advance(0.45);
    EXPECT_TRUE(screen->touch_lock);
    advance(0.1);
    EXPECT_FALSE(screen->touch_lock) << "the miss's 0.5 s replaces the 2.0 s";
    EXPECT_FLOAT_EQ(screen->hud.undu_penal->getPositionY(), ui::viewPoint(320, 1000).y);
    advance(1.5);
    EXPECT_FLOAT_EQ(screen->hud.undu_penal->getPositionY(), parked);
}

TEST_F(HiddenWordsTest, TheGoldenWordNeedsEveryHiddenWordInOnePlay) {
    // Both in one play.
    open(1, 1, 2);
    traceCow();
    // 2.2 s outlasts the 2.1 s lock of a three-letter find, so the next trace meets a free board.
    advance(2.2);
    EXPECT_EQ(getInt("Leaderboard_Golden_Word"), 0);
    traceAre();
    advance(2.2);
    EXPECT_EQ(getInt("Leaderboard_Golden_Word"), 1);
    EXPECT_EQ(getInt("Leaderboard_Hidden_Word"), 2);

    // One per play: the second play finds the last one, no golden word.
    freshStore();
    // The two finds are split over two plays: COW's record is kept across the second open(), but
    // the count that earns the golden word starts again. The second play ends with both words
    // found and only one of them its own.
    open(1, 1, 2);
    traceCow();
    advance(2.2);
    open(1, 1, 2);
    traceAre();
    advance(2.2);
    EXPECT_EQ(getInt("Leaderboard_Hidden_Word"), 2);
    EXPECT_EQ(getInt("Leaderboard_Golden_Word"), 0);

    // H = 0: a solved puzzle without hidden words gives none.
    freshStore();
    // Zero finds equal zero hidden words here, so a plain comparison of the two numbers would hand
    // out a golden word; this case keeps that out.
    open(1, 1, 4);
    solveWith(2);
    EXPECT_EQ(getInt("Leaderboard_Golden_Word"), 0);
}

TEST_F(HiddenWordsTest, QuestCountersOfTheirPuzzles) {
    // Each row seeds one quest's counter with before, makes one find and expects after. For
    // example, quest 8 on puzzle 2/1/20 goes from 14 to 15 and raises its notice, while quest 12
    // goes from 3 to 4 without one. The last row checks quest 2 on a puzzle that does not feed it.
    const struct {
        int L, S, P;
        bool cow;  // trace COW (hidden word 0), else ARE (1)
        int quest, before, after;
        bool notice;
    } cases[] = {
        {1, 1, 12, false, 2, 6, 7, true},   // any word; notice at 7
        {1, 3, 6, false, 4, 0, 0, false},   // word 0 only
        {1, 3, 6, true, 4, 0, 1, true},     // notice at 1
        {2, 1, 20, true, 8, 14, 15, true},  // cap 15, notice at 15
        {2, 1, 20, true, 8, 15, 15, true},  // at the cap; the check still sees 15 first here
        {2, 5, 2, false, 12, 3, 4, false},  // words 0..11
        {1, 1, 2, true, 2, 0, 0, false},    // another puzzle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.L) + "/" + std::to_string(c.S) + "/" + std::to_string(c.P) +
                     (c.cow ? " COW" : " ARE"));
        freshStore();
        setInt(game::questScoreKey(c.quest), c.before);
        open(c.L, c.S, c.P);
        if (c.cow)
            traceCow();
        else
            traceAre();
        EXPECT_EQ(getInt(game::questScoreKey(c.quest)), c.after);
        EXPECT_EQ(store().getBoolForKey(game::questNoticeKey(c.quest)), c.notice);
        EXPECT_EQ(screen->hud.questNoticeLabel->getString(),
                  c.notice ? "Quest " + std::to_string(c.quest) + " reached!" : std::string("Notification"));
    }
}

TEST_F(HiddenWordsTest, TheBadgeShowsWhenTheLastEntryIsFound) {
    // The last entry is a listed word.
    open(1, 1, 2);
    traceCow();
    advance(2.2);
    traceAre();
    advance(2.2);
    traceWord(0);
    advance(1.1);
    traceWord(1);
    advance(1.1);
    // Four of the five entries are found after the two hidden and the first two listed words, one
    // short of the badge.
    EXPECT_FALSE(screen->hud.allFoundBadge->isVisible());
    traceWord(2);
    EXPECT_TRUE(screen->hud.allFoundBadge->isVisible());
    EXPECT_EQ(screen->wordsList.revealedCount, 5);
    EXPECT_EQ(screen->wordsList.entries[2].label->getString(), "WET");

    // The last entry is a hidden word; listed words found in an earlier play count.
    freshStore();
    for (int i = 0; i < 3; ++i) setInt(game::puzzleRecordKey(1, 1, 2, i), 1);
    open(1, 1, 2);
    EXPECT_EQ(screen->wordsList.revealedCount, 3);
    traceCow();
    advance(2.2);
    EXPECT_FALSE(screen->hud.allFoundBadge->isVisible());
    traceAre();
    EXPECT_TRUE(screen->hud.allFoundBadge->isVisible());

    // Everything found before: the badge shows from the start.
    open(1, 1, 2);
    EXPECT_TRUE(screen->hud.allFoundBadge->isVisible());
}

TEST_F(HiddenWordsTest, WordsListLayoutThreeWordsTwoHidden) {
    open(1, 1, 2);
    EXPECT_EQ(screen->wordsList.popup.layer()->getPosition(), engine::Vec2(GameLayerPositionX, 2600));
    ASSERT_EQ(screen->wordsList.lines.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        const engine::Sprite* line = screen->wordsList.lines[k];
        const engine::Size s = line->getContentSize();
        // The expected point is (30, 50 + 80k) plus half of the picture's size, so it holds for
        // whatever size the line picture has; for k = 2 the offset is (30, 210).
        EXPECT_EQ(line->getPosition(),
                  engine::Vec2(s.width / 2 + 30, 50.0f + 80.0f * float(k) + s.height / 2))
            << k;
    }
    // Three rows of entries (two listed, one hidden) and two headers make five steps: 5 x 80 + 50
    // = 450.
    EXPECT_EQ(screen->wordsList.scroll->getScrollContentSize().height, 450.0f);
    EXPECT_EQ(screen->wordsList.headers[0]->getPosition(), engine::Vec2(90, 415));
    EXPECT_EQ(screen->wordsList.counters[0]->getPosition(), engine::Vec2(226, 415));
    EXPECT_EQ(screen->wordsList.headers[1]->getPosition(), engine::Vec2(170, 175));
    EXPECT_EQ(screen->wordsList.counters[1]->getPosition(), engine::Vec2(380, 175));
    // Entries fill two columns, x 45 and 285, from the top down in steps of 80. The third listed
    // word stands alone in its row, since the hidden words start a new section below their header
    // at 175: 335, 255, 175, 95.
    const engine::Vec2 boxes[5] = {{45, 335}, {285, 335}, {45, 255}, {45, 95}, {285, 95}};
    ASSERT_EQ(screen->wordsList.entries.size(), 5u);
    for (size_t e = 0; e < 5; ++e) {
        const auto& entry = screen->wordsList.entries[e];
        EXPECT_EQ(entry.box->getPosition(), boxes[e]) << e;
        // The label starts one box width to the right of the box's point, and its left-middle
        // anchor lets longer words grow to the right.
        EXPECT_EQ(entry.label->getPosition(),
                  engine::Vec2(boxes[e].x + entry.box->getContentSize().width, boxes[e].y))
            << e;
        EXPECT_EQ(entry.label->getAnchorPoint(), engine::Vec2(0.0f, 0.5f));
        EXPECT_EQ(entry.label->getString(), "???");
        EXPECT_FALSE(entry.check->isVisible());
        EXPECT_EQ(entry.check->getPosition(), engine::Vec2(26, 27));
    }
    EXPECT_EQ(screen->wordsList.counters[0]->getString(), "0 / 3");
    EXPECT_EQ(screen->wordsList.counters[1]->getString(), "0 / 2");
    const engine::TextStyle& style = screen->wordsList.counters[0]->getStyle();
    EXPECT_EQ(style.fontSize, 35.0f);
    EXPECT_EQ(style.color, (engine::Color3B{255, 221, 97}));
    EXPECT_TRUE(style.shadow);
    EXPECT_EQ(style.shadowColor, (engine::Color4B{41, 23, 15, 255}));
    EXPECT_EQ(style.shadowOffset, engine::Vec2(0, -4));
    EXPECT_EQ(style.shadowBlur, 2);
}

TEST_F(HiddenWordsTest, WithoutHiddenWordsTheSecondSectionIsEmpty) {
    open(1, 1, 4);  // D: W = 2, H = 0
    EXPECT_EQ(screen->wordsList.entries.size(), 2u);
    EXPECT_EQ(screen->wordsList.lines.size(), 3u);  // rows = 1
    // One row and two headers: 3 x 80 + 50 = 290. The second header stays although nothing follows
    // it.
    EXPECT_EQ(screen->wordsList.scroll->getScrollContentSize().height, 290.0f);
    EXPECT_EQ(screen->wordsList.headers[1]->getPosition(), engine::Vec2(170, 95));
    openWordsButton();
    EXPECT_EQ(screen->wordsList.counters[1]->getString(), "0 / 0");
}

TEST_F(HiddenWordsTest, FontSizeByLength) {
    open(1, 1, 3);  // C: AB, CD; hidden words of 8, 9 and 12 letters
    // In entry order: AB, CD and the eight-letter word keep 30, nine letters get 26 and twelve get
    // 20. Nothing has been found here, so the size follows the word's own length and not the three
    // marks shown in its place.
    const float expected[] = {30, 30, 30, 26, 20};
    ASSERT_EQ(screen->wordsList.entries.size(), 5u);
    for (size_t e = 0; e < 5; ++e)
        EXPECT_EQ(screen->wordsList.entries[e].label->getStyle().fontSize, expected[e]) << e;
}

TEST_F(HiddenWordsTest, OpenAndCloseFromTheBar) {
    open(1, 1, 2);
    traceCow();
    advance(2.2);
    traceWord(0);
    advance(1.1);
    EXPECT_EQ(screen->wordsList.entries[0].label->getString(), "CAT") << "a listed word shows at its find";
    openWordsButton();
    EXPECT_EQ(screen->action_int, 2);
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_EQ(screen->wordsList.popup.layer()->getPosition(),
              engine::Vec2(GameLayerPositionX, GameLayerPositionY));
    EXPECT_TRUE(screen->wordsList.scroll->isTouchEnabled());
    EXPECT_EQ(screen->wordsList.counters[0]->getString(), "1 / 3");
    EXPECT_EQ(screen->wordsList.counters[1]->getString(), "1 / 2");
    EXPECT_TRUE(screen->wordsList.entries[0].check->isVisible());

    // Board touches are ignored while the list is open.
    trace({4, 5, 6});
    // CAT alone is counted: the hidden COW does not raise found_word_count, and the trace just
    // made was ignored.
    EXPECT_EQ(screen->board.found_word_count, 1);

    tap(closeButton());
    advance(1.1);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_EQ(screen->wordsList.popup.layer()->getPosition(), engine::Vec2(GameLayerPositionX, 2600));
    // The same cells now give a second word, so it was the open list that blocked them before.
    trace({4, 5, 6});
    EXPECT_EQ(screen->board.found_word_count, 2);
}

TEST_F(HiddenWordsTest, OpenFromTheCompletionPanelAndBackToIt) {
    open(1, 1, 2);
    solveWith(3);
    ASSERT_EQ(screen->action_int, 1);
    tap(panelButton(1));
    advance(1.1);
    EXPECT_EQ(screen->action_int, 8);
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_EQ(screen->wordsList.popup.layer()->getPosition(),
              engine::Vec2(GameLayerPositionX, GameLayerPositionY));
    EXPECT_EQ(screen->wordsList.counters[0]->getString(), "3 / 3");
    EXPECT_EQ(screen->wordsList.counters[1]->getString(), "0 / 2");

    tap(closeButton());
    advance(1.1);
    EXPECT_EQ(screen->action_int, 1) << "the completion panel is active again";
    // Unlike after closing from the bar, the flag stays set, because the completion panel is
    // itself a popup and is still on screen.
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_EQ(screen->wordsList.popup.layer()->getPosition(), engine::Vec2(GameLayerPositionX, 2600));

    // Again, closed with the back key this time.
    tap(panelButton(1));
    advance(1.1);
    ASSERT_EQ(screen->action_int, 8);
    director().dispatchKey(engine::KeyCode::Back, true);
    director().dispatchKey(engine::KeyCode::Back, false);
    advance(1.1);
    EXPECT_EQ(screen->action_int, 1);
    EXPECT_TRUE(issubPopupOpen);

    tap(panelButton(3));  // the panel's buttons work again: replay
    advance(1.2);
    EXPECT_NE(runningPuzzle(), screen);
}

}  // namespace
}  // namespace completiontest
