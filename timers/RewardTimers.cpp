/*
 * Keeps the state of the two reward timers in globals and carries it between memory and the
 * key-value store. At launch the stored values are loaded first, and a timer whose deadline has
 * passed by then is settled through CommanBridge. The 64-bit values travel as decimal text through
 * loadTimerValue and storeTimerValue.
 */
#include "timers/RewardTimers.h"

#include <cstdlib>

#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "host/CommanBridge.h"

int64_t nextRewardAdTime = 0;
int64_t nextRewardAdSeconds = 0;
int64_t nextSpinTime = 0;
int64_t nextSpinSeconds = 0;
bool isSpinTimerStart = false;
bool isSpinEnable = false;
int32_t avalableNoOfChanceToViewVideo = 0;
int32_t avalableNoOfChanceToViewVideoForSpin = 0;

namespace timers {

int64_t parseTimerValue(const std::string& text) {
    // Parsing stops at the first character that is not a digit, so "1500x" gives 1500, and a
    // number too large for the type is clamped to its limit instead of wrapping.
    return std::strtoll(text.c_str(), nullptr, 10);
}

int64_t loadTimerValue(const char* key) {
    return parseTimerValue(engine::KeyValueStore::getInstance().getStringForKey(key));
}

void storeTimerValue(const char* key, int64_t value) {
    auto& store = engine::KeyValueStore::getInstance();
    store.setStringForKey(key, std::to_string(value));
    store.flush();
}

void expireRewardTimersAtLaunch() {
    auto& store = engine::KeyValueStore::getInstance();
    CommanBridge& bridge = *CommanBridge::getInstance();

    // Has to be loaded before the spin check below, which leaves the timer alone when a spin is
    // already waiting.
    isSpinEnable = store.getBoolForKey("isSpinEnable");
    avalableNoOfChanceToViewVideo = store.getIntegerForKey("avalableNoOfChanceToViewVideo");
    avalableNoOfChanceToViewVideoForSpin = store.getIntegerForKey("avalableNoOfChanceToViewVideoForSpin");
    nextRewardAdTime = loadTimerValue("nextRewardAdTime");
    nextRewardAdSeconds = loadTimerValue("nextRewardAdSeconds");

    // "deadline - now <= 0", compared without the subtraction, which a
    // corrupt stored value could make overflow.
    if (nextRewardAdTime != 0 && nextRewardAdSeconds != 0 && avalableNoOfChanceToViewVideo <= 0 &&
        nextRewardAdTime <= bridge.getCurrentTime()) {
        bridge.stopRewardAdTimer();
        store.setIntegerForKey("avalableNoOfChanceToViewVideo", firstTimeAvalableNoOfChanceToViewVideo);
        store.flush();
        avalableNoOfChanceToViewVideo = store.getIntegerForKey("avalableNoOfChanceToViewVideo");
        engine::log("Video Chance : %d", avalableNoOfChanceToViewVideo);
    }

    nextSpinTime = loadTimerValue("nextSpinTime");
    nextSpinSeconds = loadTimerValue("nextSpinSeconds");
    if (nextSpinTime != 0 && nextSpinSeconds != 0 && !isSpinEnable) {
        isSpinTimerStart = true;
        if (nextSpinTime <= bridge.getCurrentTime()) {
            bridge.stopSpinTimer();
            // Set after the stop call, so the flag ends up true whatever that call leaves in it.
            isSpinEnable = true;
            store.setBoolForKey("isSpinEnable", true);
            store.flush();
        }
    }
}

// Clears memory only: the stored keys stay, so a later expireRewardTimersAtLaunch loads them
// again.
void resetRewardTimers() {
    nextRewardAdTime = 0;
    nextRewardAdSeconds = 0;
    nextSpinTime = 0;
    nextSpinSeconds = 0;
    isSpinTimerStart = false;
    isSpinEnable = false;
    avalableNoOfChanceToViewVideo = 0;
    avalableNoOfChanceToViewVideoForSpin = 0;
}

}  // namespace timers
