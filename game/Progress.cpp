/*
 * Builds the key strings of the saved progress and reads, writes, sums and repairs the values
 * behind them in the key-value store. Values used in arithmetic or comparisons of progress are
 * clamped on reading, so a damaged save cannot push them out of range. Single writes go to the
 * store first and then flush, unless a FlushTogether is alive to commit them as a group.
 */
#include "game/Progress.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "engine/KeyValueStore.h"

namespace game {

namespace {

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

// Number of FlushTogether objects alive. A count rather than a flag, so an inner one ending does
// not commit the group of the outer one.
int flushTogetherDepth = 0;

void flushUnlessTogether() {
    if (flushTogetherDepth == 0) store().flush();
}

int readIn(const std::string& key, int lo, int hi) {
    return std::clamp(store().getIntegerForKey(key), lo, hi);
}

// A sub-package's star total as read for the sums: play writes 0..60; any
// value up to this bound keeps the sum of all forty within an int.
constexpr int kMaxSubPackageStars = INT_MAX / 40;

}  // namespace

FlushTogether::FlushTogether() {
    ++flushTogetherDepth;
}

FlushTogether::~FlushTogether() {
    if (--flushTogetherDepth == 0) store().flush();
}

std::string formatKey(const char* format, ...) {
    char buf[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // A formatting error gives an empty string.
    if (n < 0) return {};
    // n leaves out the terminator, so 127 characters still fit the buffer and 128 take the longer
    // way below.
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    // The first pass used up the argument list, so it has to be started again before the second.
    va_start(args, format);
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

void storeInt(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
    flushUnlessTogether();
}

void storeBool(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
    flushUnlessTogether();
}

int incrementCounter(const std::string& key, Flush flush) {
    const int current = readIn(key, 0, INT_MAX);
    // Testing before adding avoids signed overflow at INT_MAX.
    const int value = current == INT_MAX ? INT_MAX : current + 1;
    store().setIntegerForKey(key, value);
    if (flush == Flush::Now) flushUnlessTogether();
    return value;
}

std::string levelInfoKey(int package) {
    return formatKey("level_info_%d", package);
}

int unlockedSubPackage(int package) {
    return readIn(levelInfoKey(package), 0, 9);
}

std::string packageStarTotalKey(int package) {
    return formatKey("level_Total_Star_%d", package);
}

std::string packageMedalTotalKey(int package) {
    return formatKey("level_Total_Madel_%d", package);
}

std::string puzzleRecordKey(int package, int subPackage, int puzzle, int index) {
    return formatKey("Save_Format_Int_%d_%d_%d_%d", package, subPackage, puzzle, index);
}

std::string subPackageStarsKey(int package, int subPackage) {
    return formatKey("Save_Format_Int_%d_%d_%d", package, subPackage, 1010);
}

std::string unlockedPuzzleKey(int package, int subPackage) {
    // The value belongs to the whole sub-package but is filed under puzzle 1: (2, 3) gives
    // "Save_Format_Int_2_3_1_1001".
    return puzzleRecordKey(package, subPackage, 1, 1001);
}

int unlockedPuzzle(int package, int subPackage) {
    return readIn(unlockedPuzzleKey(package, subPackage), 0, 21);
}

std::string subPackagePanelKey(int package, int subPackage) {
    return puzzleRecordKey(package, subPackage, 20, 1457);
}

std::string questDoneKey(int quest) {
    return formatKey("Quest_Complate_%d", quest);
}

std::string questScoreKey(int quest) {
    return formatKey("Quest_Complate_Score%d", quest);
}

std::string questNoticeKey(int quest) {
    return formatKey("Quest_Notif_%d", quest);
}

int starCalculator() {
    int total = 0;
    // Indexed directly by package number, 1 to 5, hence six slots.
    int packageSums[6] = {};
    for (int p = 1; p <= 5; ++p) {
        for (int s = 8; s >= 1; --s)
            packageSums[p] += readIn(subPackageStarsKey(p, s), 0, kMaxSubPackageStars);
        total += packageSums[p];
    }
    auto storeIfChanged = [](const std::string& key, int value) {
        // The hasKey test makes a missing total get written even when the sum is 0.
        if (!store().hasKey(key) || store().getIntegerForKey(key) != value)
            store().setIntegerForKey(key, value);
    };
    storeIfChanged(kStarTotalKey, total);
    for (int p = 1; p <= 5; ++p) storeIfChanged(packageStarTotalKey(p), packageSums[p]);
    flushUnlessTogether();
    return total;
}

bool repairProgress() {
    bool repaired = false;
    for (int L = 1; L <= 5; ++L) {
        for (int S = 1; S <= 8; ++S) {
            // Both values are read afresh for each S, so repairs can chain: with sub-packages 1
            // and 2 finished and the package at 1, S = 1 stores 2 and S = 2 then stores 3. A
            // finished eighth stores 9.
            if (unlockedPuzzle(L, S) < 21 || unlockedSubPackage(L) > S) continue;
            store().setIntegerForKey(levelInfoKey(L), S + 1);
            repaired = true;
        }
    }
    if (repaired) store().flush();
    return repaired;
}

std::string dayRecordKey(int year, int month, int date, int field) {
    return formatKey("Last_Date_%d%d%d_%d", year, month, date, field);
}

bool stampDay(const std::tm& today) {
    const int year = today.tm_year, month = today.tm_mon, day = today.tm_mday;
    if (store().getIntegerForKey(dayRecordKey(year, month, day, 0)) != 0) return false;
    // The key keeps the month as 0-11 while field 2 stores it as 1-12. For 14 March 2018 the keys
    // start with "Last_Date_118214_" and the fields are 1, 14, 3 and 118.
    const int fields[4] = {1, day, month + 1, year};
    for (int field = 0; field < 4; ++field) storeInt(dayRecordKey(year, month, day, field), fields[field]);
    return true;
}

}  // namespace game
