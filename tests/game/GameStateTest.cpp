// The shared game state: the hint balance's one owner and the saved progress
// key families, whose exact text is the contract with every existing save.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Counters never wrap: the next word after 2147483647 leaves it there (it
// used to store -2147483634). A negative stored count, which no play writes,
// starts over.
TEST_F(GameState, CountersSaturate) {
    const struct {
        int before, after;
    } cases[] = {{0, 1}, {41, 42}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {-5, 1}, {INT_MIN, 1}};
    for (const auto& c : cases) {
        store().setIntegerForKey("Leaderboard_Word", c.before);
        EXPECT_EQ(game::incrementCounter("Leaderboard_Word"), c.after) << c.before;
        EXPECT_EQ(store().getIntegerForKey("Leaderboard_Word"), c.after) << c.before;
    }
}

// The keys each committed flush wrote, from the store's flush log.
class FlushLog {
  public:
    FlushLog()
        : dir_(std::filesystem::temp_directory_path() / ("quillimar-flushes-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        ::setenv("QUILLIMAR_FLUSH_LOG", (dir_ / "log.txt").c_str(), 1);
        engine::KeyValueStore::getInstance().open((dir_ / "quillimar.db").string());
        ::unsetenv("QUILLIMAR_FLUSH_LOG");
    }
    ~FlushLog() {
        engine::KeyValueStore::getInstance().open(":memory:");
        std::filesystem::remove_all(dir_);
    }
    void clear() { std::filesystem::remove(dir_ / "log.txt"); }
    // Every value flushed for `key`, in order.
    std::vector<std::string> valuesOf(const std::string& key) const {
        std::ifstream in(dir_ / "log.txt");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + "\t", 0) == 0) out.push_back(line.substr(key.size() + 1));
        return out;
    }

  private:
    std::filesystem::path dir_;
};

// The star totals are summed first and stored once: a kill during the sum
// can no longer leave "Leaderboard_Star" at a partial sum below its old value.
TEST_F(GameState, StarTotalsReachTheFileOnlyAsWholeSums) {
    FlushLog log;
    store().setIntegerForKey(game::subPackageStarsKey(1, 1), 60);
    store().setIntegerForKey(game::subPackageStarsKey(1, 8), 12);
    store().setIntegerForKey(game::subPackageStarsKey(3, 2), 5);
    store().setIntegerForKey(game::subPackageStarsKey(5, 1), 1);
    store().setIntegerForKey(game::subPackageStarsKey(2, 4), -7);  // read as 0
    store().setIntegerForKey(game::kStarTotalKey, 70);
    store().flush();
    log.clear();
    EXPECT_EQ(game::starCalculator(), 78);
    EXPECT_EQ(log.valuesOf(game::kStarTotalKey), std::vector<std::string>{"78"});
    EXPECT_EQ(log.valuesOf("level_Total_Star_1"), std::vector<std::string>{"72"});
    // Nothing changed: nothing is written.
    log.clear();
    EXPECT_EQ(game::starCalculator(), 78);
    EXPECT_TRUE(log.valuesOf(game::kStarTotalKey).empty());
}

// A save from before the sub-package's end was one flush can hold U = 21
// with the next sub-package still closed; the launch opens it.
TEST_F(GameState, ASubPackageLeftCompleteButClosedIsOpened) {
    const struct {
        const char* what;
        int L, S, U, levelInfo;
        bool repaired;
        int levelInfoAfter;
    } cases[] = {
        {"stuck after 1/1", 1, 1, 21, 1, true, 2},
        {"stuck after 2/5", 2, 5, 21, 5, true, 6},
        {"stuck after a package's last", 3, 8, 21, 8, true, 9},
        {"already moved on", 1, 3, 21, 4, false, 4},
        {"puzzle 20 still open", 1, 3, 20, 3, false, 3},
        {"an out-of-range U", 1, 2, 99, 2, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().open(":memory:");
        store().setIntegerForKey(game::levelInfoKey(c.L), c.levelInfo);
        store().setIntegerForKey(game::unlockedPuzzleKey(c.L, c.S), c.U);
        EXPECT_EQ(game::repairProgress(), c.repaired);
        EXPECT_EQ(store().getIntegerForKey(game::levelInfoKey(c.L)), c.levelInfoAfter);
    }
}

}  // namespace
