#pragma once
// The rules of a puzzle's completion as plain functions: the rating, the
// progress keys, the unlock of the next puzzle, the loading-screen stops, the
// move to the next sub-package, and the star totals. The puzzle screen's
// completion runs them in its order; tests run them without a scene.

#include <string>

// --- Progress keys ------------------------------------------------------------
// "Save_Format_Int_%d_%d_%d_%d": index i of the record of puzzle (L, S, P).
std::string puzzleRecordKey(int package, int subPackage, int puzzle, int index);
// "Save_Format_Int_%d_%d_%d" with (L, S, 1010): the sub-package's star total.
std::string subPackageStarsKey(int package, int subPackage);
// (L, S, 1, 1001): the highest unlocked puzzle U of the sub-package.
std::string unlockedPuzzleKey(int package, int subPackage);
// (L, S, 20, 1457): 1 once the sub-package-complete panel has been shown.
std::string subPackagePanelKey(int package, int subPackage);
// Indexes of a puzzle record after the words (W) and hidden words (H).
inline int lastAttemptsIndex(int words, int hiddenWords) {
    return words + hiddenWords + 1;
}
inline int bestRatingIndex(int words, int hiddenWords) {
    return words + hiddenWords + 2;
}
inline constexpr int kWordCountIndex = 1000;

// --- Rating ----------------------------------------------------------------------
// 4 (three stars and a medal) for attempts <= words, 3 for words + 1, 2 up to
// words + 14, else 1.
int starRatingFor(int attempts, int words);
// Stars a rating shows and counts in the star totals: min(rating, 3).
inline int starsForRating(int rating) {
    return rating > 3 ? 3 : rating;
}
// The sub-package star total after a strict improvement from `previousBest`
// (0..3) to `newRating`.
inline int subPackageStarTotalAfter(int oldTotal, int previousBest, int newRating) {
    return oldTotal - previousBest + starsForRating(newRating);
}

// --- Progress ----------------------------------------------------------------------
// U after completing puzzle P: P + 1 when U is 0 or P, else unchanged (a replay
// of an earlier puzzle unlocks nothing).
int unlockedPuzzleAfter(int unlocked, int puzzle);
// Puzzles 5, 10, 15 and 20 are followed by the loading screen, on every completion.
inline bool pushesLoadingScreenAfter(int puzzle) {
    return puzzle == 5 || puzzle == 10 || puzzle == 15 || puzzle == 20;
}

struct PackagePosition {
    int package = 0;
    int subPackage = 0;
    bool operator==(const PackagePosition&) const = default;
};
// The move to the next sub-package: after sub-package 8 the next package
// (after package 3, and after the last package 5, back to package 1),
// otherwise the next sub-package.
PackagePosition moveOnFrom(PackagePosition from);

// The quest whose counter counts fast medals for this completion: 5 for
// package 1 within 30 s, 13 for package 2 within 40 s, else 0. The caller
// leaves the counter alone once it reads 30.
int fastMedalQuestFor(int package, int elapsedSeconds);
inline constexpr int kFastMedalQuestCap = 30;

// --- Star totals ---------------------------------------------------------------
// Sums the star totals of packages 1..5, sub-packages 8 down to 1, storing the
// running total in "Leaderboard_Star" after every read and each package's sum
// in "level_Total_Star_%d"; each store flushed. Returns the total.
int starCalculator();
