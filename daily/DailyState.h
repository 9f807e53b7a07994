#pragma once
// The daily puzzle's rules over the daily globals (game/Globals.h): the folded
// calendar day that selects the day's three puzzles, their saved ratings and
// which of them are open. The home screen applies them every time it is
// built; the daily puzzle screen reads the globals.

#include <ctime>
#include <string>

namespace daily {

// Folds a month 1 to 12 to 1, 2 or 3: m mod 4, or 1 when that is 0, so that
// months 1, 5, 9 share their daily puzzles, as do 2, 6, 10 and 3, 7, 11;
// months 4, 8 and 12 join the first group.
int foldMonth(int month);

// The key of the best rating (0 none, 1 to 3 stars, 4 stars and a medal) of
// daily puzzle `level` (1 to 3) on the day the globals select: field 10 x
// level of that day's record (game::dayRecordKey).
std::string ratingKey(int level);

// Opens daily puzzles 2 and 3 by package progress: 2 once "level_info_2" is
// more than 1, 3 once "level_info_3" is more than 2. Never closes one.
void applyUnlock(int levelInfo2, int levelInfo3);

// Sets the date globals for the given local date: year 118, the folded month
// and the day of the month.
void setDate(const std::tm& today);

}  // namespace daily
