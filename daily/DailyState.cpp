/*
 * Keeps the daily globals on the folded date that ratingKey reads, so setDate must run before a
 * key is built for a new day.
 */
#include "daily/DailyState.h"

#include "game/Globals.h"
#include "game/Progress.h"

namespace daily {

int foldMonth(int month) {
    const int folded = month % 4;
    return folded == 0 ? 1 : folded;
}

std::string ratingKey(int level) {
    return game::dayRecordKey(daily_year, daily_month, daily_date, 10 * level);
}

void applyUnlock(int levelInfo2, int levelInfo3) {
    if (levelInfo2 > 1) daily_unlock[2] = 1;
    if (levelInfo3 > 2) daily_unlock[3] = 1;
}

void setDate(const std::tm& today) {
    daily_date = today.tm_mday;
    daily_year = 118;
    // tm_mon counts from 0: December arrives as 11, becomes 12 and folds to 1.
    daily_month = foldMonth(today.tm_mon + 1);
}

}  // namespace daily
