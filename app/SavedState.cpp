/*
 * Brings the key-value store to its launch state: a table of first-run values is written once, and
 * a few keys are set or corrected at every launch. writeLaunchKeys runs the steps in a fixed
 * order, and the store must be open by then. The defaults come before the day stamp because the
 * table zeroes Start_Day; the other way round, a first launch would end with 0 there instead of 1.
 */
#include "app/SavedState.h"

#include "engine/Services.h"
#include "game/Hints.h"
#include "game/Progress.h"
#include "timers/RewardTimers.h"

namespace app {

using Type = engine::KeyValueStore::Type;

namespace {

// Row order is write order. The list has 19 single keys, 20 x 3 quest rows, 5 x 3 package rows and
// 3 closing rows, 97 in all.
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
        {game::kHintUsedKey, Type::Bool, 0},
        {game::kFirstCompletionKey, Type::Bool, 0},
        {game::kHintFreeCompletionsKey, Type::Int, 0},
        {"Achievement_3", Type::Bool, 0},
        {game::kHiddenWordTotalKey, Type::Int, 0},
        {game::kWordTotalKey, Type::Int, 0},
        {game::kStarTotalKey, Type::Int, 0},
        {game::kGoldenWordTotalKey, Type::Int, 0},
        {game::kMedalTotalKey, Type::Int, 0},
    };
    for (int quest = 1; quest <= 20; ++quest) {
        rows.push_back({game::questDoneKey(quest), Type::Bool, 0});
        rows.push_back({game::questScoreKey(quest), Type::Int, 0});
        rows.push_back({game::questNoticeKey(quest), Type::Bool, 0});
    }
    for (int package = 1; package <= 5; ++package) {
        rows.push_back({game::levelInfoKey(package), Type::Int, package == 1 ? 1 : 0});
        rows.push_back({game::packageStarTotalKey(package), Type::Int, 0});
        rows.push_back({game::packageMedalTotalKey(package), Type::Int, 0});
    }
    rows.push_back({"Rendum_Word", Type::Int, 1});
    rows.push_back({game::kHintBalanceKey, Type::Int, 10});
    rows.push_back({"Is_Notification", Type::Int, 1});
    return rows;
}

}  // namespace

const std::vector<StoreDefault>& firstRunDefaults() {
    // Built on the first call and kept, so the returned reference stays valid and later calls see
    // the same rows.
    static const std::vector<StoreDefault> rows = buildFirstRunDefaults();
    return rows;
}

bool writeFirstRunDefaults() {
    auto& store = engine::KeyValueStore::getInstance();
    // Despite its name, the key reads true once the defaults have been started: the table's first
    // row sets it.
    if (store.getBoolForKey("isGameLaunchFirstTime")) return false;
    for (const StoreDefault& row : firstRunDefaults()) {
        // Keeps the running flag in step with the stored key, so isSpinEnable is already true in
        // this session.
        if (row.global) *row.global = row.value != 0;
        if (row.type == Type::Bool)
            store.setBoolForKey(row.key, row.value != 0);
        else
            store.setIntegerForKey(row.key, row.value);
        store.flush();
    }
    return true;
}

bool writeDayStamp(const std::tm& today) {
    if (!game::stampDay(today)) return false;
    game::storeInt("Prv_Day", 0);
    game::storeInt("Start_Day", 1);
    return true;
}

void writeLaunchKeys() {
    auto& store = engine::KeyValueStore::getInstance();
    store.setFloatForKey("AdScaleRatio", 1.0f);
    store.flush();
    writeFirstRunDefaults();
    // A stored 2 lasts only until the next launch; other values are kept.
    if (store.getIntegerForKey("isReviewCancle") == 2) game::storeInt("isReviewCancle", 0);
    writeDayStamp(engine::localTimeOf(engine::wallClockNow()));
    // Runs last, on a store that already holds its first-run values.
    if (game::repairProgress()) engine::log("SavedState: opened the sub-package after one left complete");
}

}  // namespace app
