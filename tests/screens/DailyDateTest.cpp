// The day stamp and the daily date globals that the home screen fixes.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "app/SavedState.h"
#include "daily/DailyState.h"
#include "game/Globals.h"
#include "game/Progress.h"

namespace screentest {
namespace {

struct DateCase {
    int year, month, day;
    int dailyMonth;
    const char* ratingKey;  // of daily puzzle 1
};

class DailyDate : public ScreenFixture, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DailyDate, FoldsTheMonthAndStampsTheDay) {
    const DateCase& c = GetParam();
    setToday(c.year, c.month, c.day);
    // A rating stored under the folded day shows on the daily panel.
    setInt(c.ratingKey, 2);
    Main_Screen* home = openHome();

    EXPECT_EQ(daily_year, 118);
    EXPECT_EQ(daily_month, c.dailyMonth);
    EXPECT_EQ(daily_date, c.day);
    EXPECT_EQ(daily::ratingKey(1), c.ratingKey);
    EXPECT_EQ(childPictures(home->dailyButton(1)).size(), 6u);

    const int y = c.year - 1900, m = c.month - 1;
    EXPECT_EQ(getInt(game::formatKey("Last_Date_%d%d%d_%d", y, m, c.day, 0)), 1);
    EXPECT_EQ(getInt(game::formatKey("Last_Date_%d%d%d_%d", y, m, c.day, 1)), c.day);
    EXPECT_EQ(getInt(game::formatKey("Last_Date_%d%d%d_%d", y, m, c.day, 2)), c.month);
    EXPECT_EQ(getInt(game::formatKey("Last_Date_%d%d%d_%d", y, m, c.day, 3)), y);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyDate,
                         ::testing::Values(DateCase{2024, 5, 14, 1, "Last_Date_118114_10"},
                                           DateCase{2024, 1, 14, 1, "Last_Date_118114_10"},
                                           DateCase{2025, 9, 14, 1, "Last_Date_118114_10"},
                                           DateCase{2024, 2, 14, 2, "Last_Date_118214_10"},
                                           DateCase{2024, 6, 14, 2, "Last_Date_118214_10"},
                                           DateCase{2024, 7, 3, 3, "Last_Date_11833_10"},
                                           DateCase{2024, 4, 30, 1, "Last_Date_118130_10"},
                                           DateCase{2024, 12, 31, 1, "Last_Date_118131_10"}));

TEST(DailyFold, EveryMonth) {
    const int expected[13] = {0, 1, 2, 3, 1, 1, 2, 3, 1, 1, 2, 3, 1};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(daily::foldMonth(m), expected[m]) << "month " << m;
}

class DayStamp : public ScreenFixture {};

TEST_F(DayStamp, ADayAlreadyStampedIsLeftAlone) {
    setToday(2024, 5, 14);
    setInt("Last_Date_124414_0", 1);
    setInt("Last_Date_124414_1", 99);
    openHome();
    EXPECT_EQ(getInt("Last_Date_124414_1"), 99);
    EXPECT_EQ(getInt("Last_Date_124414_2"), 0);
    EXPECT_EQ(daily_date, 14);
}

// 15 February and 5 December 2024 share their stamp keys (124, 1, 15 and
// 124, 11, 5 both give Last_Date_124115_*). On the second day the stamp is
// not written again, yet the daily date is still the day's own.
TEST_F(DayStamp, DaysSharingAStampKeepTheirOwnDailyDate) {
    setToday(2024, 2, 15);
    openHome();
    EXPECT_EQ(daily_date, 15);
    EXPECT_EQ(daily_month, 2);

    setToday(2024, 12, 5);
    openHome();
    EXPECT_EQ(getInt("Last_Date_124115_1"), 15);
    EXPECT_EQ(getInt("Last_Date_124115_2"), 2);
    EXPECT_EQ(daily_date, 5);
    EXPECT_EQ(daily_month, 1);
}

}  // namespace
}  // namespace screentest
