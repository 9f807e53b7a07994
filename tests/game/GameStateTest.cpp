// The shared game state: the hint balance's one owner and the saved progress
// key families, whose exact text is the contract with every existing save.

#include <gtest/gtest.h>

#include <string>

#include "engine/KeyValueStore.h"
#include "game/Hints.h"
#include "game/Progress.h"

namespace {

class GameState : public ::testing::Test {
  protected:
    void SetUp() override { store().open(":memory:"); }
    void TearDown() override { store().close(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
};

TEST_F(GameState, HintBalanceChangesOnlyThroughItsOwner) {
    struct Case {
        const char* what;
        int before;
        int add;  // 0: spend one instead
        bool spent;
        int after;
    } cases[] = {
        {"spend with hints left", 3, 0, true, 2},
        {"spend the last one", 1, 0, true, 0},
        {"spend with none left", 0, 0, false, 0},
        {"spend from a corrupt negative balance", -2, 0, false, -2},
        {"a reward on an empty balance", 0, 10, false, 10},
        {"a reward on top of hints left", 5, 10, false, 15},
    };
    for (const Case& c : cases) {
        store().setIntegerForKey("hint_unit", c.before);
        if (c.add != 0)
            EXPECT_EQ(game::addHints(c.add), c.after) << c.what;
        else
            EXPECT_EQ(game::spendHint(), c.spent) << c.what;
        EXPECT_EQ(game::hintBalance(), c.after) << c.what;
        EXPECT_EQ(store().getIntegerForKey("hint_unit"), c.after) << c.what;
    }
}

TEST_F(GameState, KeyFamiliesKeepTheirSavedText) {
    const std::pair<std::string, const char*> keys[] = {
        {game::levelInfoKey(3), "level_info_3"},
        {game::packageStarTotalKey(2), "level_Total_Star_2"},
        {game::packageMedalTotalKey(5), "level_Total_Madel_5"},
        {game::puzzleRecordKey(1, 8, 20, 12), "Save_Format_Int_1_8_20_12"},
        {game::subPackageStarsKey(4, 7), "Save_Format_Int_4_7_1010"},
        {game::unlockedPuzzleKey(2, 3), "Save_Format_Int_2_3_1_1001"},
        {game::subPackagePanelKey(5, 8), "Save_Format_Int_5_8_20_1457"},
        {game::questDoneKey(20), "Quest_Complate_20"},
        {game::questScoreKey(7), "Quest_Complate_Score7"},
        {game::questNoticeKey(1), "Quest_Notif_1"},
        {game::dayRecordKey(118, 2, 14, 30), "Last_Date_118214_30"},
        {game::dayRecordKey(124, 11, 5, 0), "Last_Date_124115_0"},
    };
    for (const auto& [key, expected] : keys) EXPECT_EQ(key, expected);
}

}  // namespace
