#pragma once
// The saved progress as the key-value store holds it: every key family of the
// game's own progress as one function (the only place its format is written),
// the named totals that the achievements, quests and leaderboards read, and
// the store helpers every progress write goes through. Multi-part keys are
// printf-style formats of plain decimal numbers without separators. Every
// write is followed by its own flush. Main thread only.

#include <ctime>
#include <string>

namespace game {

// A key (or any short text) from a printf-style format.
std::string formatKey(const char* format, ...) __attribute__((format(printf, 1, 2)));

// --- Writes ---------------------------------------------------------------------
// Stores the value and flushes (at the end of the FlushTogether around it, if any).
void storeInt(const std::string& key, int value);
void storeBool(const std::string& key, bool value);
// When a write is committed: at once, or by the next flush of anyone (for the
// few writes that the game leaves to a later flush).
enum class Flush { Now, WithNext };
// Adds 1 to a progress counter and stores it; returns the new value. A
// counter saturates at INT_MAX, and a stored value below 0 (which no play
// writes) counts as 0.
int incrementCounter(const std::string& key, Flush flush = Flush::Now);

// While one of these lives, the writes above are staged and committed by one
// flush when the outermost ends: keys that belong together (a completion's
// rating, unlock, reward and the next sub-package) reach the file together or
// not at all, whenever the process dies.
class FlushTogether {
  public:
    FlushTogether();
    ~FlushTogether();
    FlushTogether(const FlushTogether&) = delete;
    FlushTogether& operator=(const FlushTogether&) = delete;
};

// --- Package progress -------------------------------------------------------------
// "level_info_%d": the highest open sub-package of package L (1..8), 9 once
// its eighth is complete; 0 while the package is closed.
std::string levelInfoKey(int package);
// Its value, read as 0..9 (a value out of that range is not one play writes).
int unlockedSubPackage(int package);
// "level_Total_Star_%d" and "level_Total_Madel_%d": the package's star and
// medal totals.
std::string packageStarTotalKey(int package);
std::string packageMedalTotalKey(int package);

// --- Puzzle records -----------------------------------------------------------------
// "Save_Format_Int_%d_%d_%d_%d": index i of the record of puzzle (L, S, P).
std::string puzzleRecordKey(int package, int subPackage, int puzzle, int index);
// "Save_Format_Int_%d_%d_%d" with (L, S, 1010): the sub-package's star total.
std::string subPackageStarsKey(int package, int subPackage);
// (L, S, 1, 1001): the highest unlocked puzzle U of the sub-package.
std::string unlockedPuzzleKey(int package, int subPackage);
// U read as 0..21 (21: the sub-package's last puzzle is done).
int unlockedPuzzle(int package, int subPackage);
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

// --- Quests ---------------------------------------------------------------------------
std::string questDoneKey(int quest);    // "Quest_Complate_%d": the reward was claimed
std::string questScoreKey(int quest);   // "Quest_Complate_Score%d": the quest's counter
std::string questNoticeKey(int quest);  // "Quest_Notif_%d": its notice has been shown

// --- Totals the achievements and leaderboards read --------------------------------------
inline constexpr const char* kStarTotalKey = "Leaderboard_Star";
inline constexpr const char* kMedalTotalKey = "Leaderboard_Medal";
inline constexpr const char* kWordTotalKey = "Leaderboard_Word";
inline constexpr const char* kHiddenWordTotalKey = "Leaderboard_Hidden_Word";
inline constexpr const char* kGoldenWordTotalKey = "Leaderboard_Golden_Word";
// Bool: the first completion's achievement has been sent.
inline constexpr const char* kFirstCompletionKey = "Achievement_1";
// Int: first completions made without a hint.
inline constexpr const char* kHintFreeCompletionsKey = "Achievement_2";
// Bool: a hint was taken on the puzzle being played.
inline constexpr const char* kHintUsedKey = "Is_Used_Help";

// Sums the star totals of packages 1..5 (each sub-package's read as at least
// 0 and small enough that the sum cannot overflow), then stores the sum in "Leaderboard_Star"
// and each package's in "level_Total_Star_%d", each only when it changed, in
// one flush: the totals on disk never pass through a partial sum. Returns the
// total.
int starCalculator();

// Repairs a save left between a sub-package's last completion and the
// opening of the next one (U = 21 but "level_info_%d" not past the
// sub-package): opens the next one, as the completion would have, so Play has
// a puzzle to go to. Run at launch; returns whether it changed anything.
bool repairProgress();

// --- Days ------------------------------------------------------------------------------
// "Last_Date_%d%d%d_%d": the day-record key family of (years since 1900,
// month, day of month) with its last field. The fields run together, so
// different days can share a key (124, 1, 15 and 124, 11, 5 both give
// "Last_Date_124115_0"). The launch stamps real dates (month 0-11); the daily
// puzzle keeps its ratings under its folded dates (daily_year, daily_month,
// daily_date) with fields 10, 20 and 30.
std::string dayRecordKey(int year, int month, int date, int field);

// The day stamp for the local date `today`: when its key (field 0) reads 0,
// stores 1 there, then fields 1, 2, 3 = day of month, month 1-12 and years
// since 1900, each flushed. A date already stamped (the game ran earlier that
// day, or on a date sharing its key) writes nothing. Returns whether it wrote.
bool stampDay(const std::tm& today);

}  // namespace game
