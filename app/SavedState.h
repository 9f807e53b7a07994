#pragma once
// How the game uses the key-value store at launch: the first-run defaults and
// the keys written at every launch (the day stamp among them). The key
// families themselves are in game/Progress.h. Every write is followed by its
// own flush.

#include <ctime>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"

namespace app {

// One value of the first-run table. `global`, when set, is a process-wide
// flag that takes the value before the key is written.
struct StoreDefault {
    std::string key;
    engine::KeyValueStore::Type type;  // Bool or Int
    int value;                         // 0/1 for bools
    bool* global = nullptr;
};

// The values written at the very first launch, in their order: the switches
// and counters, then per quest 1-20 its done flag, progress and notice flag,
// then per package 1-5 its unlocked sub-package (1 for package 1, else 0),
// star and medal totals, then the praise index, 10 hints and notifications on.
const std::vector<StoreDefault>& firstRunDefaults();

// When bool "isGameLaunchFirstTime" is false: writes firstRunDefaults() in
// order, each set followed by a flush. Returns whether it wrote them.
bool writeFirstRunDefaults();

// The launch's day stamp for the local date `today`: game::stampDay, then,
// when that wrote, "Prv_Day" = 0 and "Start_Day" = 1. A date already stamped
// (the game ran earlier that day, or on a date sharing its key) writes
// nothing. Returns whether it wrote.
bool writeDayStamp(const std::tm& today);

// The writes of every launch before the reward timers, in order: float
// "AdScaleRatio" = 1.0; the first-run defaults when due; a stored
// "isReviewCancle" of 2 back to 0; the day stamp of the engine's wall clock.
void writeLaunchKeys();

}  // namespace app
