#pragma once
// The puzzle screen's 25 achievements: their log lines, the names sent to the
// game services and the conditions under which the completion, the package
// move and the next action send them. Plain data and functions; nothing here
// needs a scene.

#include <array>
#include <climits>

namespace quests {

// What decides an achievement.
enum class AchievementRule {
    FirstCompletion,  // bool "Achievement_1" still false
    HintFreeTwenty,   // "Achievement_2" reaches exactly 20
    StarTotal,        // star total within [low, high]
    MedalTotal,       // "Leaderboard_Medal" within [low, high]
    WordTotal,        // "Leaderboard_Word" within [low, high]
    HiddenWordTotal,  // "Leaderboard_Hidden_Word" within [low, high]
    GoldenWordTotal,  // "Leaderboard_Golden_Word" within [low, high]
    PackageReached,   // after a move on: current package == low and its "level_info_%d" > high
    SubPackagePanel,  // first sub-package-complete panel, then `lavel_int` == low and `sub_level_int` == 8
};

struct AchievementRow {
    int number;           // 1..25
    const char* logLine;  // written to the debug log before the unlock
    const char* name;     // the name the game-services configuration knows
    AchievementRule rule;
    int low;   // inclusive lower bound, or the package of the rule
    int high;  // inclusive upper bound (INT_MAX = no bound), or the rule's threshold
};

inline constexpr std::array<AchievementRow, 25> kAchievements{{
    {1, "achievement_1 unlock", "My First Word", AchievementRule::FirstCompletion, 0, 0},
    {2, "achievement_2 unlock", "On My Own", AchievementRule::HintFreeTwenty, 20, 20},
    {3, "achievement_3 unlock", "Star Collector", AchievementRule::StarTotal, 60, 179},
    {4, "achievement_4 unlock", "Star Lover", AchievementRule::StarTotal, 180, 299},
    {5, "achievement_5 unlock", "Star mania", AchievementRule::StarTotal, 300, 479},
    {6, "achievement_6 unlock", "Star devotee", AchievementRule::StarTotal, 480, INT_MAX},
    {7, "achievement_7 unlock", "Perfect Crusher", AchievementRule::MedalTotal, 20, 99},
    {8, "achievement_8 unlock", "Perfect Win", AchievementRule::MedalTotal, 100, 299},
    {9, "achievement_9 unlock", "Perfect Swagger", AchievementRule::MedalTotal, 300, 479},
    {10, "achievement_10 unlock", "Perfect Victor", AchievementRule::MedalTotal, 480, INT_MAX},
    {11, "achievement_11 unlock", "Wordie", AchievementRule::WordTotal, 100, 199},
    {12, "achievement_12 unlock", "Wordaholic", AchievementRule::WordTotal, 200, 499},
    {13, "achievement_13 unlock", "Logophile", AchievementRule::WordTotal, 500, 999},
    {14, "achievement_14 unlock", "Dictionary", AchievementRule::WordTotal, 1000, INT_MAX},
    {15, "achievement_15 unlock", "Starter", AchievementRule::PackageReached, 1, 1},
    {16, "achievement_16 unlock", "Runner", AchievementRule::PackageReached, 2, 2},
    {17, "achievement_17 unlock", "Racer", AchievementRule::PackageReached, 3, 5},
    {18, "achievement_18 unlock", "Marathoner", AchievementRule::PackageReached, 4, 1},
    {19, "achievement_19 unlock", "Word Lover", AchievementRule::SubPackagePanel, 1, 8},
    {20, "achievement_20 unlock", "Word Buff", AchievementRule::SubPackagePanel, 2, 8},
    {21, "achievement_21 unlock", "Word Seeker", AchievementRule::SubPackagePanel, 3, 8},
    {22, "achievement_22 unlock", "Word Explorer", AchievementRule::SubPackagePanel, 4, 8},
    {23, "achievement_23 unlock", "Word Scholar", AchievementRule::SubPackagePanel, 5, 8},
    {24, "achievement_24 unlock", "Hawk Eye", AchievementRule::HiddenWordTotal, 50, INT_MAX},
    {25, "achievement_25 unlock", "Alchemist", AchievementRule::GoldenWordTotal, 50, INT_MAX},
}};

// The row of achievement `number` (1..25), or nullptr.
const AchievementRow* achievementRow(int number);

// The achievement of a range rule (StarTotal, MedalTotal, WordTotal,
// HiddenWordTotal, GoldenWordTotal) whose range holds `value`, or 0.
int achievementForValue(AchievementRule rule, int value);

// The package achievement (15..18) earned when the position has just moved to
// package `currentPackage` whose "level_info_%d" reads `unlockedSubPackages`, or 0.
int packageAchievementFor(int currentPackage, int unlockedSubPackages);

// The achievement (19..23) of the first sub-package-complete panel when the
// position is then (`package`, `subPackage`), or 0.
int subPackagePanelAchievementFor(int package, int subPackage);

// Writes the row's log line to the debug log and sends its name through
// PlayServiceBridge::unlockAchievement. Numbers outside 1..25 do nothing.
void unlockAchievementNumber(int number);

}  // namespace quests
