#pragma once
// The 20 quests as data: each quest's counter, the exact value at which its
// notice shows, its destination and the rule that opens it, and its reward;
// plus the hidden-word finds that advance quest counters. The rules that read
// and write the store (notice check, counter copies, open flags) are plain
// functions here; the puzzle screen and the quests screen call them.

#include <array>
#include <climits>
#include <string>

namespace engine {
class PlistValue;
}

// `Quest_level_Entry`[q] = (q, kind, open): kind 1 for a package quest, 0 for a
// puzzle quest; open 1 while the destination button is active. Entries 0 and
// 21..24 stay zero. Open flags only ever become 1 while the process lives.
extern int Quest_level_Entry[25][3];

namespace quests {

inline constexpr int kQuestCount = 20;

enum class QuestCounter {
    PackageMedals,  // "level_Total_Madel_%d" (package)
    PackageStars,   // "level_Total_Star_%d" (package)
    OwnScore,       // "Quest_Complate_Score%d" (quest)
};

struct QuestRow {
    int quest;  // 1..20
    QuestCounter counter;
    int counterPackage;  // the package of a PackageMedals / PackageStars counter
    int noticeAt;        // the notice shows when the counter equals this exactly
    bool packageQuest;   // true: leads to a package screen; false: to one puzzle
    // Destination: the package, and for a puzzle quest its sub-package and puzzle (else 0).
    int destPackage, destSubPackage, destPuzzle;
    int needsOpenPackage;  // 0, or the package (2, 3) that must be open
    int unlockSubPackage;  // 0, or the sub-package of destPackage whose U must pass unlockAbove
    int unlockAbove;
    int reward;  // hints
};

// Quest 13 opens with package 2, like the other package-2 quests.
inline constexpr std::array<QuestRow, kQuestCount> kQuests{{
    {1, QuestCounter::PackageMedals, 1, 1, true, 1, 0, 0, 0, 0, 0, 1},
    {2, QuestCounter::OwnScore, 0, 7, false, 1, 1, 12, 0, 1, 11, 2},
    {3, QuestCounter::PackageMedals, 1, 20, true, 1, 0, 0, 0, 0, 0, 2},
    {4, QuestCounter::OwnScore, 0, 1, false, 1, 3, 6, 0, 3, 5, 1},
    {5, QuestCounter::OwnScore, 0, 30, true, 1, 0, 0, 0, 0, 0, 2},
    {6, QuestCounter::OwnScore, 0, 2, false, 1, 7, 4, 0, 7, 3, 1},
    {7, QuestCounter::PackageStars, 1, 400, true, 1, 0, 0, 0, 0, 0, 2},
    {8, QuestCounter::OwnScore, 0, 15, false, 2, 1, 20, 2, 1, 9, 3},
    {9, QuestCounter::PackageMedals, 2, 20, true, 2, 0, 0, 2, 0, 0, 3},
    {10, QuestCounter::OwnScore, 0, 1, false, 2, 3, 6, 2, 3, 5, 1},
    {11, QuestCounter::PackageMedals, 2, 50, true, 2, 0, 0, 2, 0, 0, 4},
    {12, QuestCounter::OwnScore, 0, 11, false, 2, 5, 2, 2, 5, 1, 3},
    {13, QuestCounter::OwnScore, 0, 30, true, 2, 0, 0, 2, 0, 0, 2},
    {14, QuestCounter::OwnScore, 0, 15, false, 2, 7, 16, 2, 7, 15, 3},
    {15, QuestCounter::PackageStars, 2, 400, true, 2, 0, 0, 2, 0, 0, 4},
    {16, QuestCounter::OwnScore, 0, 1, false, 3, 1, 7, 3, 1, 6, 4},
    {17, QuestCounter::PackageMedals, 3, 20, true, 3, 0, 0, 3, 0, 0, 4},
    {18, QuestCounter::OwnScore, 0, 1, false, 3, 4, 16, 3, 4, 15, 1},
    {19, QuestCounter::OwnScore, 0, 25, false, 3, 5, 17, 3, 5, 16, 3},
    {20, QuestCounter::PackageMedals, 3, 50, true, 3, 0, 0, 3, 0, 0, 5},
}};

// First-found hidden words that advance a quest counter: hidden word j of
// puzzle (package, subPackage, puzzle) with wordLow <= j <= wordHigh adds 1 to
// "Quest_Complate_Score%d" (quest), unless the counter already equals cap.
struct HiddenWordQuestRow {
    int package, subPackage, puzzle;
    int wordLow, wordHigh;
    int quest;
    int cap;  // 0 = none
};

inline constexpr std::array<HiddenWordQuestRow, 10> kHiddenWordQuests{{
    {1, 1, 12, 0, INT_MAX, 2, 0},
    {1, 3, 6, 0, 0, 4, 0},
    {1, 7, 4, 0, 2, 6, 0},
    {2, 1, 20, 0, INT_MAX, 8, 15},
    {2, 3, 6, 0, 0, 10, 0},
    {2, 5, 2, 0, 11, 12, 11},
    {2, 7, 16, 0, INT_MAX, 14, 15},
    {3, 1, 7, 0, 0, 16, 0},
    {3, 4, 16, 0, 0, 18, 0},
    {3, 5, 17, 0, 28, 19, 25},
}};

// Restores `Quest_level_Entry` to its start values (tests, process start).
void resetQuestTableState();

// The row of quest q (1..20), or nullptr.
const QuestRow* questRow(int quest);

// The counter the quest compares with its target and notice value. The
// quest's own keys are game::questDoneKey, questScoreKey and questNoticeKey.
int questCounterValue(int quest);

// Package 1 is always open; package 2 when "level_info_%d" (1) > 1; package 3
// when "level_info_%d" (2) > 2.
bool isPackageOpen(int package);

// The first quest, in number order, that is not done, whose counter equals its
// notice value exactly and whose notice has not been shown; 0 when none.
int questNoticeDue();
// Stores "Quest_Notif_%d" (q) = true and flushes.
void markQuestNoticeShown(int quest);
// The notice text ("Quest" -> "Quest_%d" -> "String_5") from the parsed level data.
std::string questNoticeText(const engine::PlistValue& levelData, int quest);

// Applies the hidden-word rows to a first find of hidden word j of the puzzle:
// each matching counter is incremented and flushed unless it is at its cap.
void advanceHiddenWordQuests(int package, int subPackage, int puzzle, int hiddenWord);

// The quests screen's counter copies: the package totals into the counters of
// quests 1, 3, 7, 9, 11, 15, 17 and 20, each stored and flushed.
void Quest_Value_Get();
// The quests screen's open flags: sets `Quest_level_Entry`[q][2] = 1 for every
// quest whose destination rule holds now.
void Quest_Chack();

}  // namespace quests
