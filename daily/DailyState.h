#pragma once
// The daily puzzle's process-wide state: which day and which of its three
// puzzles the home screen has chosen, and which of them are open. The home
// screen sets them every time it is built; the daily puzzle screen reads them.

#include <ctime>
#include <string>

// The daily puzzle chosen in the home screen's daily panel, 1 to 3.
extern int daily_level;
// The folded calendar day that selects the daily puzzles and their saved
// ratings: the year is always 118, the month is folded to 1, 2 or 3
// (daily::foldMonth), the date is the day of the month 1 to 31.
extern int daily_year;
extern int daily_month;
extern int daily_date;
// Index 1 to 3: 1 when that daily puzzle is open. Index 1 starts open; the
// home screen only ever opens the others, nothing closes them while the
// process lives.
extern int daily_unlock[4];

namespace daily {

// Restores the globals above to their start-up values (tests).
void resetGlobals();

// Folds a month 1 to 12 to 1, 2 or 3: m mod 4, or 1 when that is 0, so that
// months 1, 5, 9 share their daily puzzles, as do 2, 6, 10 and 3, 7, 11;
// months 4, 8 and 12 join the first group.
int foldMonth(int month);

// "Last_Date_%d%d%d_%d": the day-record key family. The fields are joined
// without separators, so different days can share a key.
std::string lastDateKey(int year, int month, int date, int last);

// The key of the best rating (0 none, 1 to 3 stars, 4 stars and a medal) of
// daily puzzle `level` (1 to 3) on the day the globals select.
std::string ratingKey(int level);

// Opens daily puzzles 2 and 3 by package progress: 2 once "level_info_2" is
// more than 1, 3 once "level_info_3" is more than 2. Never closes one.
void applyUnlock(int levelInfo2, int levelInfo3);

// The day stamp for the given local date: when its "…_0" key reads 0, stores
// it 1 and the date's day (…_1), month 1 to 12 (…_2) and years since 1900
// (…_3), each flushed. A day already stamped is left alone.
void stampDay(const std::tm& today);

// Sets the date globals for the given local date: year 118, the folded month
// and the day of the month.
void setDate(const std::tm& today);

}  // namespace daily
