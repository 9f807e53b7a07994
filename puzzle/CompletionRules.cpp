#include "puzzle/CompletionRules.h"

namespace puzzle {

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

}  // namespace puzzle
