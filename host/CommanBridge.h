#pragma once
// CommanBridge: the one place through which the game reaches services outside
// it (the host activity, the plug-ins), and the owner of the reward-timer
// operations and the game's millisecond clock.
//
// A singleton created on first use by getInstance() and never destroyed; it
// is a layer that is never shown. Main thread only.

#include <cstdint>
#include <string>

#include "engine/Layer.h"

class CommanBridge : public engine::Layer {
  public:
    // The process's bridge, created (and init()ed) on first call.
    static CommanBridge* getInstance();
    // Always succeeds.
    bool init();

    // Wall-clock milliseconds since the Unix epoch: seconds * 1000 +
    // microseconds / 1000 of the engine's wall clock (simulated in tests).
    // Timer deadlines are compared with it across restarts, so it must not
    // be a clock that restarts at boot.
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
    // when it hands over to the home screen, before loadKestrix():
    // AdNetwork::initKestrix() (the first use of AdNetwork, which loads the
    // stored ad configuration and asks the server for a fresh one), then
    // PlayServiceBridge::initKestrix().
    void initKestrix();
    // The plug-ins' listeners and loads: AdNetwork::loadKestrix(), then
    // PlayServiceBridge::loadKestrix(); after initKestrix().
    void loadKestrix();

    // --- Links (settings of host/HostSettings.h) ---
    // Opens the store page; only when that succeeded, stores int
    // "isReviewCancle" = 1 and flushes (a failed open changes nothing).
    void giveRate();
    // The developer page when isInternetConnected(), else showNetworkErrorMessage().
    void showMoreApps();
    // Opens the social-network page, without a connection test.
    void LikeFaceBookPage();

    // --- Host calls (host/HostActivity.h; a missing method does nothing) ---
    // Host "showExitPop": the host asks whether to quit.
    void showExitDialog();
    // Host "showLoadingBar": the indicator the share shows until it ends.
    void showLoadingBar();
    // Host "ShareGameLink" with `text`.
    void openShareGameLink(const std::string& text);
    // Host "sharePhoto" with the path of the captured picture; the host
    // reports the end through saveShareCallback (shareDone).
    void SharePhotoPakageComplate(const std::string& path);
    // Host "isConnected"; false when the host lacks the method.
    bool isInternetConnected();
    // Host "showNetworkErrorMessage".
    void showNetworkErrorMessage();

    // --- What the host asks of the game (host/HostCallbacks.h) ---
    // The end of a share (host saveShareCallback), or a share that could not
    // start: isShareRunning = false, which also ends the loading indicator.
    void shareDone();
    // Background music and sound effects to volume 0 (host volumeOff).
    void volumeOff();
    // Only when isMusicOn: background music to 0.1 and sound effects to 1.0,
    // or to 0 when the sound switch is off (host volumeOn). With the music
    // off nothing changes.
    void volumeOn();

    const char* typeName() const override { return "CommanBridge"; }
};
