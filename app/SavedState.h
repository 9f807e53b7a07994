#pragma once
// How the game uses the key-value store: the first-run defaults, the keys
// written at every launch (the day stamp among them) and the key format.
// Every write is followed by its own flush.

#include <ctime>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"

namespace app {

// A key from a printf-style format whose %d fields are plain decimal
// numbers, without separators between adjacent fields.
std::string formatKey(const char* format, ...) __attribute__((format(printf, 1, 2)));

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

// The day-stamp key "Last_Date_%d%d%d_%d" of a local date (years since 1900,
// month 0-11, day 1-31) with its last field. The fields run together, so
// different dates can share a key (124, 1, 15 and 124, 11, 5 both give
// "Last_Date_124115_0"); the daily puzzle relies on the same family.
std::string dayStampKey(int yearsSince1900, int month0, int dayOfMonth, int field);

// The launch's day stamp for the local date `today`: when its key (field 0)
// reads 0, stores 1 there, then fields 1, 2, 3 = day of month, month 1-12 and
// years since 1900, then "Prv_Day" = 0 and "Start_Day" = 1. A date already
// stamped (the game ran earlier that day, or on a date sharing its key)
// writes nothing. Returns whether it wrote.
bool writeDayStamp(const std::tm& today);

// The writes of every launch before the reward timers, in order: float
// "AdScaleRatio" = 1.0; the first-run defaults when due; a stored
// "isReviewCancle" of 2 back to 0; the day stamp of the engine's wall clock.
void writeLaunchKeys();

}  // namespace app
