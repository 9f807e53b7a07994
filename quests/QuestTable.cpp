#include "quests/QuestTable.h"

#include <cstdio>

#include "engine/KeyValueStore.h"
#include "engine/Plist.h"
#include "puzzle/CompletionRules.h"
#include "puzzle/LevelData.h"

int Quest_level_Entry[25][3];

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

std::string numbered(const char* fmt, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

int levelInfo(int package) {
    return store().getIntegerForKey(numbered("level_info_%d", package));
}

void increment(const std::string& key) {
    store().setIntegerForKey(key, store().getIntegerForKey(key) + 1);
    store().flush();
}

void copyCounter(int quest, const std::string& fromKey) {
    store().setIntegerForKey(quests::questScoreKey(quest), store().getIntegerForKey(fromKey));
    store().flush();
}

bool destinationOpen(const QuestRow& row) {
    if (row.needsOpenPackage != 0 && !quests::isPackageOpen(row.needsOpenPackage)) return false;
    if (row.unlockSubPackage != 0 &&
        store().getIntegerForKey(unlockedPuzzleKey(row.destPackage, row.unlockSubPackage)) <= row.unlockAbove)
        return false;
    return true;
}

}  // namespace

namespace quests {

const QuestRow* questRow(int quest) {
    if (quest < 1 || quest > kQuestCount) return nullptr;
    return &kQuests[size_t(quest - 1)];
}

std::string questDoneKey(int quest) {
    return numbered("Quest_Complate_%d", quest);
}
std::string questScoreKey(int quest) {
    return numbered("Quest_Complate_Score%d", quest);
}
std::string questNoticeKey(int quest) {
    return numbered("Quest_Notif_%d", quest);
}

int questCounterValue(int quest) {
    const QuestRow* row = questRow(quest);
    if (!row) return 0;
    switch (row->counter) {
        case QuestCounter::PackageMedals:
            return store().getIntegerForKey(numbered("level_Total_Madel_%d", row->counterPackage));
        case QuestCounter::PackageStars:
            return store().getIntegerForKey(numbered("level_Total_Star_%d", row->counterPackage));
        case QuestCounter::OwnScore:
            break;
    }
    return store().getIntegerForKey(questScoreKey(quest));
}

bool isPackageOpen(int package) {
    switch (package) {
        case 1:
            return true;
        case 2:
            return levelInfo(1) > 1;
        case 3:
            return levelInfo(2) > 2;
        default:
            return false;
    }
}

int questNoticeDue() {
    for (const QuestRow& row : kQuests) {
        if (store().getBoolForKey(questDoneKey(row.quest))) continue;
        if (questCounterValue(row.quest) != row.noticeAt) continue;
        if (store().getBoolForKey(questNoticeKey(row.quest))) continue;
        return row.quest;
    }
    return 0;
}

void markQuestNoticeShown(int quest) {
    store().setBoolForKey(questNoticeKey(quest), true);
    store().flush();
}

std::string questNoticeText(const engine::PlistValue& levelData, int quest) {
    return levelQuest(levelData, quest)["String_5"].asString();
}

void advanceHiddenWordQuests(int package, int subPackage, int puzzle, int hiddenWord) {
    for (const HiddenWordQuestRow& row : kHiddenWordQuests) {
        if (row.package != package || row.subPackage != subPackage || row.puzzle != puzzle) continue;
        if (hiddenWord < row.wordLow || hiddenWord > row.wordHigh) continue;
        const std::string key = questScoreKey(row.quest);
        if (row.cap != 0 && store().getIntegerForKey(key) == row.cap) continue;
        increment(key);
    }
}

void Quest_Value_Get() {
    for (const QuestRow& row : kQuests) {
        if (row.counter == QuestCounter::PackageMedals)
            copyCounter(row.quest, numbered("level_Total_Madel_%d", row.counterPackage));
        else if (row.counter == QuestCounter::PackageStars)
            copyCounter(row.quest, numbered("level_Total_Star_%d", row.counterPackage));
    }
}

void Quest_Chack() {
    for (const QuestRow& row : kQuests)
        if (destinationOpen(row)) Quest_level_Entry[row.quest][2] = 1;
}

}  // namespace quests
