/*
 * Works out from the saved counters how far each quest has advanced, which one is due a notice and
 * which destinations are open. The rules walk the constant rows of kQuests and kHiddenWordQuests;
 * progress lives in the key-value store, while Quest_level_Entry holds the open flags in memory.
 * Hidden-word finds raise a quest's own counter directly, and package totals reach the same kind
 * of key through Quest_Value_Get. Code that reads questScoreKey itself therefore needs that copy
 * first, whereas questCounterValue goes to the totals at their source.
 */
#include "quests/QuestTable.h"

#include "engine/KeyValueStore.h"
#include "engine/Plist.h"
#include "game/LevelData.h"
#include "game/Progress.h"

int Quest_level_Entry[25][3];

namespace quests {

void resetQuestTableState() {
    for (auto& entry : Quest_level_Entry) entry[0] = entry[1] = entry[2] = 0;
    for (const QuestRow& row : kQuests) {
        Quest_level_Entry[row.quest][0] = row.quest;
        Quest_level_Entry[row.quest][1] = row.packageQuest ? 1 : 0;
        // The package-1 quests start open; every other flag waits for Quest_Chack.
        Quest_level_Entry[row.quest][2] = (row.packageQuest && row.destPackage == 1) ? 1 : 0;
    }
}

namespace {

// Start values from the first moment of the process, as if reset had run.
const bool kInitialised = (resetQuestTableState(), true);

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

void copyCounter(int quest, const std::string& fromKey) {
    game::storeInt(game::questScoreKey(quest), store().getIntegerForKey(fromKey));
}

// Both conditions must hold, and a 0 in the row switches one off. Quest 8 needs package 2 open and
// an unlocked value above 9 for sub-package 1, so 9 keeps it shut and 10 opens it.
bool destinationOpen(const QuestRow& row) {
    if (row.needsOpenPackage != 0 && !isPackageOpen(row.needsOpenPackage)) return false;
    if (row.unlockSubPackage != 0 && store().getIntegerForKey(game::unlockedPuzzleKey(
                                         row.destPackage, row.unlockSubPackage)) <= row.unlockAbove)
        return false;
    return true;
}

}  // namespace

const QuestRow* questRow(int quest) {
    if (quest < 1 || quest > kQuestCount) return nullptr;
    return &kQuests[size_t(quest - 1)];
}

int questCounterValue(int quest) {
    const QuestRow* row = questRow(quest);
    if (!row) return 0;
    switch (row->counter) {
        case QuestCounter::PackageMedals:
            return store().getIntegerForKey(game::packageMedalTotalKey(row->counterPackage));
        case QuestCounter::PackageStars:
            return store().getIntegerForKey(game::packageStarTotalKey(row->counterPackage));
        case QuestCounter::OwnScore:
            break;
    }
    return store().getIntegerForKey(game::questScoreKey(quest));
}

bool isPackageOpen(int package) {
    switch (package) {
        case 1:
            return true;
        case 2:
            return game::unlockedSubPackage(1) > 1;
        case 3:
            return game::unlockedSubPackage(2) > 2;
        default:
            return false;
    }
}

int questNoticeDue() {
    for (const QuestRow& row : kQuests) {
        if (store().getBoolForKey(game::questDoneKey(row.quest))) continue;
        // Equality, not a minimum: quest 3 is due at exactly 20 medals, and at 21 it is passed
        // over even if its notice never showed.
        if (questCounterValue(row.quest) != row.noticeAt) continue;
        if (store().getBoolForKey(game::questNoticeKey(row.quest))) continue;
        return row.quest;
    }
    return 0;
}

void markQuestNoticeShown(int quest) {
    game::storeBool(game::questNoticeKey(quest), true);
}

std::string questNoticeText(const engine::PlistValue& levelData, int quest) {
    return game::levelQuest(levelData, quest)["String_5"].asString();
}

void advanceHiddenWordQuests(int package, int subPackage, int puzzle, int hiddenWord) {
    for (const HiddenWordQuestRow& row : kHiddenWordQuests) {
        if (row.package != package || row.subPackage != subPackage || row.puzzle != puzzle) continue;
        if (hiddenWord < row.wordLow || hiddenWord > row.wordHigh) continue;
        const std::string key = game::questScoreKey(row.quest);
        // Quest 12 accepts words 0 to 11, twelve in all, but its cap is 11: once the counter
        // stands there, a further find leaves it unchanged.
        if (row.cap != 0 && store().getIntegerForKey(key) == row.cap) continue;
        game::incrementCounter(key);
    }
}

void Quest_Value_Get() {
    // OwnScore rows need no copy, since their score key is already the counter that the finds
    // raise.
    for (const QuestRow& row : kQuests) {
        if (row.counter == QuestCounter::PackageMedals)
            copyCounter(row.quest, game::packageMedalTotalKey(row.counterPackage));
        else if (row.counter == QuestCounter::PackageStars)
            copyCounter(row.quest, game::packageStarTotalKey(row.counterPackage));
    }
}

void Quest_Chack() {
    for (const QuestRow& row : kQuests)
        if (destinationOpen(row)) Quest_level_Entry[row.quest][2] = 1;
}

}  // namespace quests
