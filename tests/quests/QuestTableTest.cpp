// The quest table's rules without a screen: the notice check, the counter
// copies, the open flags and the hidden-word counters with their caps.

#include <string>

#include "QuestsFixture.h"
#include "engine/Plist.h"
#include "game/Progress.h"

namespace {

// Writes the value the quest's counter reads.
void setQuestCounter(int q, int value) {
    // Null for a number that has no quest, and dereferenced below without a check, so q must be a
    // quest of the table.
    const quests::QuestRow* row = quests::questRow(q);
    std::string key = game::questScoreKey(q);
    // The quest's own score key is the default; quests that count a package's medals or stars read
    // that package's total instead. Quest 17, for example, counts medals of package 3, so its key
    // becomes level_Total_Madel_3.
    if (row->counter == quests::QuestCounter::PackageMedals)
        key = "level_Total_Madel_" + std::to_string(row->counterPackage);
    if (row->counter == quests::QuestCounter::PackageStars)
        key = "level_Total_Star_" + std::to_string(row->counterPackage);
    engine::KeyValueStore::getInstance().setIntegerForKey(key, value);
    engine::KeyValueStore::getInstance().flush();
}

}  // namespace

// Every quest: a notice exactly at its value, never one below or above it,
// never twice, and none once the quest is done.
TEST_F(QuestsTest, NoticeOnlyAtTheExactValueAndOnce) {
    for (const quests::QuestRow& row : quests::kQuests) {
        SCOPED_TRACE("quest " + std::to_string(row.quest));
        // Opening ":memory:" again gives an empty store, so counters and shown flags of the quest
        // before do not reach this one.
        store().open(":memory:");
        setQuestCounter(row.quest, row.noticeAt - 1);
        EXPECT_EQ(quests::questNoticeDue(), 0);
        // Going past the value is tried before the exact value is, while the shown flag is still
        // unset. The 0 here thus comes from the comparison and not from an earlier notice.
        setQuestCounter(row.quest, row.noticeAt + 1);
        EXPECT_EQ(quests::questNoticeDue(), 0) << "a counter that jumped past the value gives no notice";
        setQuestCounter(row.quest, row.noticeAt);
        EXPECT_EQ(quests::questNoticeDue(), row.quest);
        store().setBoolForKey(game::questDoneKey(row.quest), true);
        EXPECT_EQ(quests::questNoticeDue(), 0) << "done quests give no notice";
        // Taken back so that the last check rests on the shown flag alone; a quest still marked
        // done would give 0 anyway.
        store().setBoolForKey(game::questDoneKey(row.quest), false);
        quests::markQuestNoticeShown(row.quest);
        EXPECT_TRUE(store().getBoolForKey("Quest_Notif_" + std::to_string(row.quest)));
        EXPECT_EQ(quests::questNoticeDue(), 0) << "a notice shows once";
    }
}

TEST_F(QuestsTest, NoticeGoesToTheLowestDueQuestFirst) {
    // Several quests can watch the same counter. Quests 1 and 3 both follow this total, and the
    // value 1 is the notice value of quest 1 only.
    setInt("level_Total_Madel_1", 1);    // quest 1 at 1
    setInt("Quest_Complate_Score2", 7);  // quest 2 at 7
    setInt("level_Total_Madel_3", 20);   // quest 17 at 20, not quest 20 (50)
    EXPECT_EQ(quests::questNoticeDue(), 1);
    // Asking for the due notice does not use it up. Until it is marked as shown the same quest is
    // returned again, and the quests behind it have to wait.
    quests::markQuestNoticeShown(1);
    EXPECT_EQ(quests::questNoticeDue(), 2);
    quests::markQuestNoticeShown(2);
    EXPECT_EQ(quests::questNoticeDue(), 17);
    quests::markQuestNoticeShown(17);
    EXPECT_EQ(quests::questNoticeDue(), 0);
}

TEST_F(QuestsTest, CounterCopiesTakeThePackageTotals) {
    setInt("level_Total_Madel_1", 4);
    setInt("level_Total_Madel_2", 5);
    setInt("level_Total_Madel_3", 6);
    setInt("level_Total_Star_1", 70);
    setInt("level_Total_Star_2", 80);
    setInt("Quest_Complate_Score2", 3);
    // Copies each package total into the score key of the quests that count it: the 4 medals of
    // package 1 go to quests 1 and 3, the 70 stars to quest 7. Quest 2 counts its own finds, so
    // its 3 must survive the copy. Quests 5, 13 and 19 take nothing from these totals and stay at
    // 0.
    quests::Quest_Value_Get();
    const struct {
        int quest, expected;
    } cases[] = {{1, 4},  {3, 4},  {7, 70}, {9, 5}, {11, 5}, {15, 80},
                 {17, 6}, {20, 6}, {2, 3},  {5, 0}, {13, 0}, {19, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(getInt(game::questScoreKey(c.quest)), c.expected) << "quest " << c.quest;
}

TEST_F(QuestsTest, StartFlagsOfTheQuestEntries) {
    for (int q = 0; q < 25; ++q) {
        SCOPED_TRACE("entry " + std::to_string(q));
        // Numbers without a quest still have an entry in the array; all three of its fields must
        // be 0.
        const quests::QuestRow* row = quests::questRow(q);
        if (!row) {
            EXPECT_EQ(Quest_level_Entry[q][0], 0);
            EXPECT_EQ(Quest_level_Entry[q][1], 0);
            EXPECT_EQ(Quest_level_Entry[q][2], 0);
            continue;
        }
        // The fields of an entry are the quest number, the package-kind flag and the open flag.
        // These four quests are open from the start, and each is of the package kind as well.
        const bool startsOpen = q == 1 || q == 3 || q == 5 || q == 7;
        const bool packageKind = startsOpen || q == 9 || q == 11 || q == 13 || q == 15 || q == 17 || q == 20;
        EXPECT_EQ(Quest_level_Entry[q][0], q);
        EXPECT_EQ(Quest_level_Entry[q][1], packageKind ? 1 : 0);
        EXPECT_EQ(Quest_level_Entry[q][2], startsOpen ? 1 : 0);
    }
}

TEST_F(QuestsTest, OpenFlagsFollowUnlocksAndOpenPackages) {
    struct Case {
        const char* what;
        int levelInfo1, levelInfo2;
        // A package of 0 means that the case sets no unlock value and depends on the two
        // level_info values alone.
        int package, subPackage, unlocked;  // one U value to set
        int quest;
        bool open;
    };
    // The cases stand on both sides of each limit: 12 opens quest 2 and 11 does not, 17 opens
    // quest 19 and 16 does not. Quest 8 needs two things at once: with U(2,1) = 19 it is well past
    // its limit of 10, yet it stays closed while level_info_1 is 1.
    const Case cases[] = {
        {"quest 2 at U(1,1) = 12", 1, 0, 1, 1, 12, 2, true},
        {"quest 2 at U(1,1) = 11", 1, 0, 1, 1, 11, 2, false},
        {"quest 8 once puzzle 10 of 2/1 is unlocked", 2, 0, 2, 1, 10, 8, true},
        {"quest 8 at U(2,1) = 9", 2, 0, 2, 1, 9, 8, false},
        {"quest 8 with package 2 closed", 1, 0, 2, 1, 19, 8, false},
        {"quest 9 with package 2 open", 2, 0, 0, 0, 0, 9, true},
        {"quest 13 opens with package 2", 2, 0, 0, 0, 0, 13, true},
        {"quest 13 stays closed before", 1, 0, 0, 0, 0, 13, false},
        {"quest 17 needs package 3 (level_info_2 > 2)", 2, 2, 0, 0, 0, 17, false},
        {"quest 17 with package 3 open", 2, 3, 0, 0, 0, 17, true},
        {"quest 19 at U(3,5) = 17", 2, 3, 3, 5, 17, 19, true},
        {"quest 19 at U(3,5) = 16", 2, 3, 3, 5, 16, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().open(":memory:");
        // Needed for every case because open flags do not close again: quest 2, opened by the
        // first case, would otherwise still be open in the second, which expects it closed.
        quests::resetQuestTableState();
        setInt("level_info_1", c.levelInfo1);
        setInt("level_info_2", c.levelInfo2);
        if (c.package) setInt(game::unlockedPuzzleKey(c.package, c.subPackage), c.unlocked);
        quests::Quest_Chack();
        EXPECT_EQ(Quest_level_Entry[c.quest][2], c.open ? 1 : 0);
    }
}

TEST_F(QuestsTest, OpenFlagsNeverCloseAgain) {
    setInt("level_info_1", 2);
    quests::Quest_Chack();
    ASSERT_EQ(Quest_level_Entry[9][2], 1);
    // The condition that opened quest 9 no longer holds, and a second check must still leave its
    // flag at 1.
    setInt("level_info_1", 1);
    quests::Quest_Chack();
    EXPECT_EQ(Quest_level_Entry[9][2], 1);
}

TEST_F(QuestsTest, HiddenWordFindsAdvanceTheirQuestUpToTheCap) {
    struct Case {
        // L, S and P select the puzzle and j the word found in it, counted from 0. The counter
        // starts at before and must end at after.
        int L, S, P, j;
        int quest;
        int before, after;
    };
    // Most rules are tried just inside and just outside. Word 30 of 2/1/20 lifts quest 8 from 14
    // to 15, and the same word at 15 changes nothing because the cap is reached. In 2/5/2 word 11
    // still counts for quest 12 and word 12 does not, so a counter of 3 stays at 3.
    const Case cases[] = {
        {1, 1, 12, 5, 2, 7, 8},                                 // any word, no cap: passes the target
        {1, 3, 6, 0, 4, 0, 1},                                  // word 0 only
        {1, 3, 6, 1, 4, 0, 0},      {1, 7, 4, 2, 6, 1, 2},      // words 0..2
        {1, 7, 4, 3, 6, 1, 1},      {2, 1, 20, 30, 8, 14, 15},  // capped at 15
        {2, 1, 20, 30, 8, 15, 15},  {2, 5, 2, 11, 12, 10, 11},  // words 0..11, cap 11
        {2, 5, 2, 11, 12, 11, 11},  {2, 5, 2, 12, 12, 3, 3},
        {2, 7, 16, 0, 14, 15, 15},  // cap 15
        {3, 1, 7, 0, 16, 0, 1},     {3, 4, 16, 0, 18, 0, 1},
        {3, 5, 17, 28, 19, 24, 25},  // words 0..28, cap 25
        {3, 5, 17, 28, 19, 25, 25}, {3, 5, 17, 29, 19, 3, 3},
        {1, 1, 11, 0, 2, 0, 0},  // another puzzle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.L) + "/" + std::to_string(c.S) + "/" + std::to_string(c.P) + " word " +
                     std::to_string(c.j) + " from " + std::to_string(c.before));
        // A fresh store for each case, so the counter starts from the given value and not from the
        // previous case's result.
        store().open(":memory:");
        setInt(game::questScoreKey(c.quest), c.before);
        quests::advanceHiddenWordQuests(c.L, c.S, c.P, c.j);
        EXPECT_EQ(getInt(game::questScoreKey(c.quest)), c.after);
    }
}

TEST_F(QuestsTest, NoticeTextComesFromTheLevelData) {
    // Nests the text the way the lookup walks it: Quest, then Quest_4, then String_5.
    auto parsed = engine::parsePlistText(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Quest</key><dict>"
        "<key>Quest_4</key><dict><key>String_5</key><string>Found it!</string></dict>"
        "</dict></dict></plist>",
        "quests");
    // Stops on a parse error, since the two lines below dereference the root.
    ASSERT_TRUE(parsed.root) << parsed.error;
    EXPECT_EQ(quests::questNoticeText(*parsed.root, 4), "Found it!");
    // A quest with no entry gives an empty text and not a failure.
    EXPECT_EQ(quests::questNoticeText(*parsed.root, 5), "");
}
