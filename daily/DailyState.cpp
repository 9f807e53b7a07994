#include "daily/DailyState.h"

#include <cstdio>

#include "engine/KeyValueStore.h"

int daily_level = 0;
int daily_year = 0;
int daily_month = 0;
int daily_date = 0;
int daily_unlock[4] = {0, 1, 0, 0};

namespace daily {

void resetGlobals() {
    daily_level = 0;
    daily_year = 0;
    daily_month = 0;
    daily_date = 0;
    daily_unlock[0] = 0;
    daily_unlock[1] = 1;
    daily_unlock[2] = 0;
    daily_unlock[3] = 0;
}

int foldMonth(int month) {
    const int folded = month % 4;
    return folded == 0 ? 1 : folded;
}

std::string lastDateKey(int year, int month, int date, int last) {
    char key[64];
    std::snprintf(key, sizeof key, "Last_Date_%d%d%d_%d", year, month, date, last);
    return key;
}

std::string ratingKey(int level) {
    return lastDateKey(daily_year, daily_month, daily_date, 10 * level);
}

void applyUnlock(int levelInfo2, int levelInfo3) {
    if (levelInfo2 > 1) daily_unlock[2] = 1;
    if (levelInfo3 > 2) daily_unlock[3] = 1;
}

void stampDay(const std::tm& today) {
    auto& store = engine::KeyValueStore::getInstance();
    const int year = today.tm_year;
    const int month = today.tm_mon;
    const int day = today.tm_mday;
    if (store.getIntegerForKey(lastDateKey(year, month, day, 0)) != 0) return;
    const int fields[4] = {1, day, month + 1, year};
    for (int last = 0; last < 4; ++last) {
        store.setIntegerForKey(lastDateKey(year, month, day, last), fields[last]);
        store.flush();
    }
}

void setDate(const std::tm& today) {
    daily_date = today.tm_mday;
    daily_year = 118;
    daily_month = foldMonth(today.tm_mon + 1);
}

}  // namespace daily
