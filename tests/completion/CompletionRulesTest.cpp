// The completion's rules and the achievement table, without a screen.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>

#include "common/RecordingGameServices.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/Progress.h"
#include "puzzle/CompletionRules.h"
#include "quests/Achievements.h"
#include "quests/PlayServiceBridge.h"

namespace {

// Tables of inputs and expected results drive the rule functions for ratings, star totals,
// unlocking, package order and achievements. Most tests call a function with plain values and need
// no set-up. Those that go through the key-value store or the game-services bridge use this
// fixture, because both are singletons whose contents would otherwise pass from one test to the
// next. It opens an in-memory store and resets the bridge before each test, and resets the bridge
// again afterwards.
class CompletionRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::resetServices();
        engine::KeyValueStore::getInstance().open(":memory:");
        quests::resetPlayServiceBridge();
    }
    void TearDown() override {
        // A test may install a sink that writes to a vector local to its body. That vector is gone
        // by now, so the sink is removed before the reset below can log anything.
        engine::setLogSink(nullptr);
        quests::resetPlayServiceBridge();
    }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
};

}  // namespace

// With W words, up to W attempts rate 4, W + 1 rates 3, W + 2 to W + 14 rate 2, and more rate 1.
// For 10 words the last 2 is therefore at 24 attempts and the first 1 at 25.
TEST(StarRating, Thresholds) {
    const struct {
        int words, attempts, rating;
    } cases[] = {
        {4, 4, 4}, {4, 5, 3}, {4, 18, 2}, {4, 19, 1},  // the 4-word examples
        {4, 3, 4},                                     // fewer attempts than words (anagram finds)
        {4, 6, 2}, {1, 1, 4}, {1, 2, 3},  {1, 15, 2}, {1, 16, 1}, {10, 24, 2}, {10, 25, 1},
    };
    // The table lists words first, but the function takes attempts first. Swapped, the row {4, 5,
    // 3} would ask for 4 attempts on 5 words and get a 4.
    for (const auto& c : cases)
        EXPECT_EQ(puzzle::starRatingFor(c.attempts, c.words), c.rating)
            << c.words << " words, " << c.attempts << " attempts";
    // Ratings run to 4 but stars stop at 3: the top rating is marked by a medal instead of a
    // fourth star.
    EXPECT_EQ(puzzle::starsForRating(4), 3);
    EXPECT_EQ(puzzle::starsForRating(2), 2);
}

// The arguments are the old total, the old best rating and the new rating. What is added is the
// difference in stars, not in ratings.
TEST(StarTotals, OnlyStrictImprovementsChangeTheSubPackageTotal) {
    EXPECT_EQ(puzzle::subPackageStarTotalAfter(30, 3, 4), 30) << "3 -> 4 adds a medal, no star";
    EXPECT_EQ(puzzle::subPackageStarTotalAfter(30, 1, 3), 32) << "1 -> 3 adds two stars";
    // An old rating of 0 stands for a puzzle not completed before and counts as no stars, so both
    // stars of the new rating are added.
    EXPECT_EQ(puzzle::subPackageStarTotalAfter(0, 0, 2), 2) << "first completion";
    // Totals from a damaged save stay in range instead of overflowing.
    EXPECT_EQ(puzzle::subPackageStarTotalAfter(INT_MAX, 0, 3), INT_MAX);
    // The lower limit applies even when the change itself is 0 stars, as here from 3 to 4.
    EXPECT_EQ(puzzle::subPackageStarTotalAfter(INT_MIN, 3, 4), 0);
}

// The stored number moves to puzzle + 1 when the puzzle played equals it, or when it is still 0,
// as in {0, 6, 7}. Otherwise it stays, both for earlier puzzles and for one beyond it ({5, 9, 5}).
// Puzzle 20 yields 21, so the value is not capped at the last puzzle.
TEST(UnlockRule, NextPuzzleOnlyFromTheFrontier) {
    const struct {
        int unlocked, puzzle, after;
    } cases[] = {{7, 3, 7}, {7, 7, 8}, {0, 1, 2}, {0, 6, 7}, {20, 20, 21}, {5, 9, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(puzzle::unlockedPuzzleAfter(c.unlocked, c.puzzle), c.after)
            << "U " << c.unlocked << ", P " << c.puzzle;
}

TEST(LoadingScreen, AfterEveryFifthPuzzle) {
    for (int p = 1; p <= 20; ++p)
        EXPECT_EQ(puzzle::pushesLoadingScreenAfter(p), p % 5 == 0) << "puzzle " << p;
}

// Sub-package 8 is the last of its package. The step after it is not a plain package + 1: {3, 8}
// returns to {1, 1}, while {4, 8} goes on to {5, 1}.
TEST(MoveOn, NextSubPackageOrPackage) {
    const struct {
        puzzle::PackagePosition from, to;
    } cases[] = {
        {{1, 3}, {1, 4}}, {{1, 8}, {2, 1}}, {{2, 8}, {3, 1}},
        {{3, 8}, {1, 1}}, {{4, 8}, {5, 1}}, {{5, 8}, {1, 1}},  // no package 6 to move to
        {{5, 7}, {5, 8}},
    };
    for (const auto& c : cases) {
        const puzzle::PackagePosition got = puzzle::moveOnFrom(c.from);
        EXPECT_EQ(got, c.to) << c.from.package << "/" << c.from.subPackage << " -> " << got.package << "/"
                             << got.subPackage;
    }
}

// The time limits are inclusive and differ by package: 30 s in package 1 and 40 s in package 2.
// The result 0 means no quest, which package 3 gives even after 1 s.
TEST(FastMedals, QuestByPackageAndTime) {
    EXPECT_EQ(puzzle::fastMedalQuestFor(1, 30), 5);
    EXPECT_EQ(puzzle::fastMedalQuestFor(1, 31), 0);
    EXPECT_EQ(puzzle::fastMedalQuestFor(2, 40), 13);
    EXPECT_EQ(puzzle::fastMedalQuestFor(2, 41), 0);
    EXPECT_EQ(puzzle::fastMedalQuestFor(3, 1), 0);
}

// Saved progress is found again through these exact strings, so a changed format would leave
// existing values unread.
TEST(ProgressKeys, Formats) {
    EXPECT_EQ(game::puzzleRecordKey(1, 2, 13, 7), "Save_Format_Int_1_2_13_7");
    EXPECT_EQ(game::subPackageStarsKey(3, 8), "Save_Format_Int_3_8_1010");
    EXPECT_EQ(game::unlockedPuzzleKey(2, 5), "Save_Format_Int_2_5_1_1001");
    EXPECT_EQ(game::subPackagePanelKey(1, 4), "Save_Format_Int_1_4_20_1457");
    // The two slots follow the word slots, so their index depends on the puzzle: 3 words and 2
    // hidden words give 3 + 2 + 1 = 6 and 3 + 2 + 2 = 7.
    EXPECT_EQ(game::lastAttemptsIndex(3, 2), 6);
    EXPECT_EQ(game::bestRatingIndex(3, 2), 7);
}

// The sum is 10 + 5 + 7 + 1 = 23. Counting either entry of 50 would give 73, and trusting the
// stale package total of 99 would give 122.
TEST_F(CompletionRulesTest, StarCalculatorSumsPackagesOneToFive) {
    store().setIntegerForKey(game::subPackageStarsKey(1, 1), 10);
    store().setIntegerForKey(game::subPackageStarsKey(1, 8), 5);
    store().setIntegerForKey(game::subPackageStarsKey(2, 3), 7);
    store().setIntegerForKey(game::subPackageStarsKey(5, 8), 1);
    store().setIntegerForKey(game::subPackageStarsKey(6, 1), 50);  // no package 6
    store().setIntegerForKey(game::subPackageStarsKey(1, 9), 50);  // no sub-package 9
    store().setIntegerForKey("level_Total_Star_4", 99);            // rewritten from its sub-packages
    EXPECT_EQ(game::starCalculator(), 23);
    EXPECT_EQ(store().getIntegerForKey("Leaderboard_Star"), 23);
    const int perPackage[] = {15, 7, 0, 0, 1};
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(store().getIntegerForKey("level_Total_Star_" + std::to_string(p)), perPackage[p - 1]);
}

// Row i must hold number i + 1, and the names must differ because the name is what is sent to the
// game service.
TEST(AchievementTable, NumbersNamesAndLogLines) {
    std::set<std::string> names;
    for (size_t i = 0; i < quests::kAchievements.size(); ++i) {
        const quests::AchievementRow& row = quests::kAchievements[i];
        EXPECT_EQ(row.number, int(i) + 1);
        EXPECT_EQ(std::string(row.logLine), "achievement_" + std::to_string(row.number) + " unlock");
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        // Addresses are compared, so the lookup has to return the table's own row and not an equal
        // copy.
        EXPECT_EQ(quests::achievementRow(row.number), &row);
    }
    EXPECT_EQ(quests::achievementRow(0), nullptr);
    EXPECT_EQ(quests::achievementRow(26), nullptr);
}

// The rows sit on both sides of the limits: 179 stars still give achievement 3 and 180 give 4. The
// result 0 means that no range holds the value, and 2400 shows that the top star range reaches far
// beyond its start at 480.
TEST(AchievementTable, RangesAreInclusive) {
    const struct {
        quests::AchievementRule rule;
        int value, achievement;
    } cases[] = {
        {quests::AchievementRule::StarTotal, 59, 0},       {quests::AchievementRule::StarTotal, 60, 3},
        {quests::AchievementRule::StarTotal, 179, 3},      {quests::AchievementRule::StarTotal, 180, 4},
        {quests::AchievementRule::StarTotal, 299, 4},      {quests::AchievementRule::StarTotal, 300, 5},
        {quests::AchievementRule::StarTotal, 479, 5},      {quests::AchievementRule::StarTotal, 480, 6},
        {quests::AchievementRule::StarTotal, 2400, 6},     {quests::AchievementRule::MedalTotal, 19, 0},
        {quests::AchievementRule::MedalTotal, 20, 7},      {quests::AchievementRule::MedalTotal, 99, 7},
        {quests::AchievementRule::MedalTotal, 100, 8},     {quests::AchievementRule::MedalTotal, 300, 9},
        {quests::AchievementRule::MedalTotal, 480, 10},    {quests::AchievementRule::WordTotal, 99, 0},
        {quests::AchievementRule::WordTotal, 100, 11},     {quests::AchievementRule::WordTotal, 200, 12},
        {quests::AchievementRule::WordTotal, 999, 13},     {quests::AchievementRule::WordTotal, 1000, 14},
        {quests::AchievementRule::HiddenWordTotal, 49, 0}, {quests::AchievementRule::HiddenWordTotal, 50, 24},
        {quests::AchievementRule::GoldenWordTotal, 49, 0}, {quests::AchievementRule::GoldenWordTotal, 50, 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quests::achievementForValue(c.rule, c.value), c.achievement) << "value " << c.value;
}

// Each of packages 1 to 4 has its own threshold (2, 3, 6 and 2), tested at the value and one
// below. Package 5 has no such achievement, so even 9 gives 0.
TEST(AchievementTable, PackageAndPanelAchievements) {
    const struct {
        int package, value, achievement;
    } packageCases[] = {{1, 2, 15}, {1, 1, 0},  {2, 3, 16}, {2, 2, 0}, {3, 6, 17},
                        {3, 5, 0},  {4, 2, 18}, {4, 1, 0},  {5, 9, 0}};
    for (const auto& c : packageCases)
        EXPECT_EQ(quests::packageAchievementFor(c.package, c.value), c.achievement)
            << c.package << ", " << c.value;
    // The last sub-package, 8, earns achievement 18 + L, which is 19 for package 1 and 23 for
    // package 5.
    for (int L = 1; L <= 5; ++L) {
        EXPECT_EQ(quests::subPackagePanelAchievementFor(L, 8), 18 + L);
        EXPECT_EQ(quests::subPackagePanelAchievementFor(L, 7), 0);
    }
}

TEST_F(CompletionRulesTest, AnUnlockLogsItsLineAndSendsItsName) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto plugin = std::make_unique<RecordingGameServices>(true);
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    RecordingGameServices* services = plugin.get();
    PlayServiceBridge::getInstance()->setPlugin(std::move(plugin));

    quests::unlockAchievementNumber(3);
    // No row has number 99, so this call must add neither a log line nor a sent name to the
    // expectations below.
    quests::unlockAchievementNumber(99);
    EXPECT_EQ(services->unlocked(), std::vector<std::string>{"Star Collector"});
    EXPECT_EQ(lines,
              (std::vector<std::string>{"achievement_3 unlock", "Achievement Star Collector unlocked"}));
}
