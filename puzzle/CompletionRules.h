#pragma once
// The rules of a puzzle's completion as plain functions: the rating, the
// unlock of the next puzzle, the loading-screen stops and the move to the next
// sub-package. The keys they are saved under are in game/Progress.h. The
// puzzle screen's completion runs them in its order; tests run them without a
// scene.

#include <algorithm>
#include <climits>

namespace puzzle {

// --- Rating ----------------------------------------------------------------------
// 4 (three stars and a medal) for attempts <= words, 3 for words + 1, 2 up to
// words + 14, else 1.
int starRatingFor(int attempts, int words);
// Stars a rating shows and counts in the star totals: min(rating, 3).
inline int starsForRating(int rating) {
    return rating > 3 ? 3 : rating;
}
// The sub-package star total after a strict improvement from `previousBest`
// (0..3) to `newRating`. The totals come from the save: the result stays
// within 0 .. INT_MAX whatever they hold.
inline int subPackageStarTotalAfter(int oldTotal, int previousBest, int newRating) {
    const long long total = static_cast<long long>(oldTotal) - previousBest + starsForRating(newRating);
    return static_cast<int>(std::clamp<long long>(total, 0, INT_MAX));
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

}  // namespace puzzle
