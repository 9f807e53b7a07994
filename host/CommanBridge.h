#pragma once
// CommanBridge: the one place through which the game reaches services outside
// it (the host activity, the plug-ins), and the owner of the reward-timer
// operations and the game's millisecond clock.
//
// A singleton created on first use by getInstance() and never destroyed; it
// is a layer that is never shown. Main thread only.

#include <cstdint>

#include "engine/Layer.h"

class CommanBridge : public engine::Layer {
public:
    // The process's bridge, created (and init()ed) on first call.
    static CommanBridge* getInstance();
    // Always succeeds.
    bool init();

    // Wall-clock milliseconds since the Unix epoch, from the engine's wall
    // clock (simulated in tests). That clock counts whole seconds, so the
    // result is a multiple of 1000. Timer deadlines are compared with it
    // across restarts, so it must not be a clock that restarts at boot.
    int64_t getCurrentTime() const;

    // Stops the reward-ad timer: nextRewardAdSeconds and nextRewardAdTime
    // become 0, then "nextRewardAdSeconds" and "nextRewardAdTime" are stored
    // as "0", each flushed. The chance counters are left alone.
    void stopRewardAdTimer();
    // Stops the spin timer: isSpinTimerStart becomes false, nextSpinSeconds
    // and nextSpinTime 0, then "nextSpinSeconds" and "nextSpinTime" are stored
    // as "0", each flushed. isSpinEnable is left alone.
    void stopSpinTimer();

    // Starts the ad and game-services plug-ins; the splash screen calls it
    // when it hands over to the home screen, before loadKestrix(). Does
    // nothing yet: the ad network and the game-services start-up are wired in
    // here when those subsystems arrive.
    void initKestrix();
    // Loads the plug-ins' state (the stored ad configuration and a fresh one
    // from the server, the game-services listener); after initKestrix(). Does
    // nothing yet, for the same reason.
    void loadKestrix();

    const char* typeName() const override { return "CommanBridge"; }
};
