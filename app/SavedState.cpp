#include "app/SavedState.h"

#include <cstdarg>
#include <cstdio>

#include "engine/Services.h"
#include "timers/RewardTimers.h"

namespace app {

using Type = engine::KeyValueStore::Type;

std::string formatKey(const char* format, ...) {
    char buf[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    va_start(args, format);
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

namespace {

std::vector<StoreDefault> buildFirstRunDefaults() {
    std::vector<StoreDefault> rows = {
        {"isGameLaunchFirstTime", Type::Bool, 1},
        {"isMusicOn", Type::Bool, 1},
        {"isSoundOn", Type::Bool, 1},
        {"isReviewCancle", Type::Int, 0},
        {"Prv_Day", Type::Int, 0},
        {"Start_Day", Type::Int, 0},
        {"Total_spin", Type::Int, 0},
        {"avalableNoOfChanceToViewVideo", Type::Int, firstTimeAvalableNoOfChanceToViewVideo},
        {"avalableNoOfChanceToViewVideoForSpin", Type::Int, firstTimeAvalableNoOfChanceToViewVideoForSpin},
        {"isSpinEnable", Type::Bool, 1, &isSpinEnable},
        {"Is_Used_Help", Type::Bool, 0},
        {"Achievement_1", Type::Bool, 0},
        {"Achievement_2", Type::Int, 0},
        {"Achievement_3", Type::Bool, 0},
        {"Leaderboard_Hidden_Word", Type::Int, 0},
        {"Leaderboard_Word", Type::Int, 0},
        {"Leaderboard_Star", Type::Int, 0},
        {"Leaderboard_Golden_Word", Type::Int, 0},
        {"Leaderboard_Medal", Type::Int, 0},
    };
    for (int quest = 1; quest <= 20; ++quest) {
        rows.push_back({formatKey("Quest_Complate_%d", quest), Type::Bool, 0});
        rows.push_back({formatKey("Quest_Complate_Score%d", quest), Type::Int, 0});
        rows.push_back({formatKey("Quest_Notif_%d", quest), Type::Bool, 0});
    }
    for (int package = 1; package <= 5; ++package) {
        rows.push_back({formatKey("level_info_%d", package), Type::Int, package == 1 ? 1 : 0});
        rows.push_back({formatKey("level_Total_Star_%d", package), Type::Int, 0});
        rows.push_back({formatKey("level_Total_Madel_%d", package), Type::Int, 0});
    }
    rows.push_back({"Rendum_Word", Type::Int, 1});
    rows.push_back({"hint_unit", Type::Int, 10});
    rows.push_back({"Is_Notification", Type::Int, 1});
    return rows;
}

void storeInt(const std::string& key, int value) {
    auto& store = engine::KeyValueStore::getInstance();
    store.setIntegerForKey(key, value);
    store.flush();
}

}  // namespace

const std::vector<StoreDefault>& firstRunDefaults() {
    static const std::vector<StoreDefault> rows = buildFirstRunDefaults();
    return rows;
}

bool writeFirstRunDefaults() {
    auto& store = engine::KeyValueStore::getInstance();
    if (store.getBoolForKey("isGameLaunchFirstTime")) return false;
    for (const StoreDefault& row : firstRunDefaults()) {
        if (row.global) *row.global = row.value != 0;
        if (row.type == Type::Bool)
            store.setBoolForKey(row.key, row.value != 0);
        else
            store.setIntegerForKey(row.key, row.value);
        store.flush();
    }
    return true;
}

std::string dayStampKey(int yearsSince1900, int month0, int dayOfMonth, int field) {
    return formatKey("Last_Date_%d%d%d_%d", yearsSince1900, month0, dayOfMonth, field);
}

bool writeDayStamp(const std::tm& today) {
    const int y = today.tm_year, m = today.tm_mon, d = today.tm_mday;
    if (engine::KeyValueStore::getInstance().getIntegerForKey(dayStampKey(y, m, d, 0)) != 0) return false;
    storeInt(dayStampKey(y, m, d, 0), 1);
    storeInt(dayStampKey(y, m, d, 1), d);
    storeInt(dayStampKey(y, m, d, 2), m + 1);
    storeInt(dayStampKey(y, m, d, 3), y);
    storeInt("Prv_Day", 0);
    storeInt("Start_Day", 1);
    return true;
}

void writeLaunchKeys() {
    auto& store = engine::KeyValueStore::getInstance();
    store.setFloatForKey("AdScaleRatio", 1.0f);
    store.flush();
    writeFirstRunDefaults();
    if (store.getIntegerForKey("isReviewCancle") == 2) storeInt("isReviewCancle", 0);
    writeDayStamp(engine::localTimeOf(engine::wallClockNow()));
}

}  // namespace app
