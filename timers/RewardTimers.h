#pragma once
// The two persistent reward timers (the reward-ad timer and the spin timer),
// their chance counters and the spin flag. A timer is an absolute deadline
// plus a length, both in wall-clock milliseconds, so it survives a restart;
// 0 means not running. The operations that stop the timers belong to
// CommanBridge (host/CommanBridge.h); this is where their state lives.
//
// Stored keys: "nextRewardAdTime", "nextRewardAdSeconds", "nextSpinTime",
// "nextSpinSeconds" as decimal text (the store has no 64-bit integers);
// "isSpinEnable" (bool); "avalableNoOfChanceToViewVideo" and
// "avalableNoOfChanceToViewVideoForSpin" (int).

#include <cstdint>
#include <string>

// Deadline of the reward-ad timer (ms since the epoch); 0 when not running.
extern int64_t nextRewardAdTime;
// Length of the reward-ad timer in milliseconds (not seconds); 0 when not running.
extern int64_t nextRewardAdSeconds;
// Deadline of the spin timer (ms since the epoch); 0 when not running.
extern int64_t nextSpinTime;
// Length of the spin timer in milliseconds; 0 when not running.
extern int64_t nextSpinSeconds;
// The spin timer is counting.
extern bool isSpinTimerStart;
// A spin is available (set when the spin timer has run out).
extern bool isSpinEnable;
// Chances left to watch a video for the reward-ad timer.
extern int32_t avalableNoOfChanceToViewVideo;
// Chances left to watch a video for the spin.
extern int32_t avalableNoOfChanceToViewVideoForSpin;

// The chance count restored when the reward-ad timer runs out, and its first-run value.
inline constexpr int32_t firstTimeAvalableNoOfChanceToViewVideo = 7;
// The first-run value of the spin chances.
inline constexpr int32_t firstTimeAvalableNoOfChanceToViewVideoForSpin = 7;

namespace timers {

// A stored timer value: the key's text read as C's strtol reads a decimal
// number (leading digits; empty, missing or non-numeric text gives 0).
int64_t parseTimerValue(const std::string& text);
int64_t loadTimerValue(const char* key);
// Stores `value` as decimal text under `key` and flushes.
void storeTimerValue(const char* key, int64_t value);

// The launch's expiry rule (run once, between the day stamp and the audio
// switches): loads the stored timer state; a reward-ad timer past its
// deadline (deadline - now <= 0) with no chances left is stopped and its
// chances restored to firstTimeAvalableNoOfChanceToViewVideo (logged as
// "Video Chance : %d"); a running spin timer (both values set, no spin
// available) marks isSpinTimerStart, and past its deadline it is stopped and
// the spin made available ("isSpinEnable" stored true).
void expireRewardTimersAtLaunch();

// Puts every global above back to its start-up value (tests).
void resetRewardTimers();

}  // namespace timers
