/*
 * Searches kAchievements by number or by rule and sends the chosen row to the log and to
 * PlayServiceBridge. The lookups answer 0 when no row fits, and unlockAchievementNumber ignores 0,
 * so their result can be passed to it untested.
 */
#include "quests/Achievements.h"

#include "engine/Services.h"
#include "quests/PlayServiceBridge.h"

namespace quests {

const AchievementRow* achievementRow(int number) {
    for (const auto& row : kAchievements)
        if (row.number == number) return &row;
    return nullptr;
}

int achievementForValue(AchievementRule rule, int value) {
    for (const auto& row : kAchievements)
        if (row.rule == rule && value >= row.low && value <= row.high) return row.number;
    return 0;
}

// The bound is strict here, unlike in achievementForValue: in package 3 a value of 5 gives 0 and 6
// gives 17.
int packageAchievementFor(int currentPackage, int unlockedSubPackages) {
    for (const auto& row : kAchievements)
        if (row.rule == AchievementRule::PackageReached && row.low == currentPackage &&
            unlockedSubPackages > row.high)
            return row.number;
    return 0;
}

int subPackagePanelAchievementFor(int package, int subPackage) {
    for (const auto& row : kAchievements)
        if (row.rule == AchievementRule::SubPackagePanel && row.low == package && row.high == subPackage)
            return row.number;
    return 0;
}

void unlockAchievementNumber(int number) {
    const AchievementRow* row = achievementRow(number);
    if (!row) return;
    engine::log("%s", row->logLine);
    PlayServiceBridge::getInstance()->unlockAchievement(row->name);
}

}  // namespace quests
