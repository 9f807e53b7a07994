#include "puzzle/CompletionRules.h"

#include <cstdio>

#include "engine/KeyValueStore.h"

namespace {

std::string format(const char* fmt, int a, int b, int c, int d) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    return buf;
}

}  // namespace

std::string puzzleRecordKey(int package, int subPackage, int puzzle, int index) {
    return format("Save_Format_Int_%d_%d_%d_%d", package, subPackage, puzzle, index);
}

std::string subPackageStarsKey(int package, int subPackage) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "Save_Format_Int_%d_%d_%d", package, subPackage, 1010);
    return buf;
}

std::string unlockedPuzzleKey(int package, int subPackage) {
    return puzzleRecordKey(package, subPackage, 1, 1001);
}

std::string subPackagePanelKey(int package, int subPackage) {
    return puzzleRecordKey(package, subPackage, 20, 1457);
}

int starRatingFor(int attempts, int words) {
    if (attempts <= words) return 4;
    if (attempts == words + 1) return 3;
    if (attempts <= words + 14) return 2;
    return 1;
}

int unlockedPuzzleAfter(int unlocked, int puzzle) {
    return (unlocked == 0 || unlocked == puzzle) ? puzzle + 1 : unlocked;
}

PackagePosition moveOnFrom(PackagePosition from) {
    // After the last package there is no next one to move to: the position
    // returns to package 1, as it does after package 3.
    if (from.subPackage == 8) return {(from.package == 3 || from.package >= 5) ? 1 : from.package + 1, 1};
    return {from.package, from.subPackage + 1};
}

int fastMedalQuestFor(int package, int elapsedSeconds) {
    if (package == 1 && elapsedSeconds <= 30) return 5;
    if (package == 2 && elapsedSeconds <= 40) return 13;
    return 0;
}

int starCalculator() {
    auto& store = engine::KeyValueStore::getInstance();
    int total = 0;
    for (int p = 1; p <= 5; ++p) {
        int packageSum = 0;
        for (int s = 8; s >= 1; --s) {
            const int v = store.getIntegerForKey(subPackageStarsKey(p, s));
            total += v;
            packageSum += v;
            store.setIntegerForKey("Leaderboard_Star", total);
            store.flush();
        }
        char key[32];
        std::snprintf(key, sizeof key, "level_Total_Star_%d", p);
        store.setIntegerForKey(key, packageSum);
        store.flush();
    }
    return total;
}
