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
    // when it hands over to the home screen, before loadKestrix(). The
    // game-services half is PlayServiceBridge::initKestrix(); the ad half is
    // wired in here when the ad network arrives.
    void initKestrix();
    // Loads the plug-ins' state (the stored ad configuration and a fresh one
    // from the server; the game-services listener, PlayServiceBridge::loadKestrix());
    // after initKestrix(). The ad half is wired in when the ad network arrives.
    void loadKestrix();

    // --- Sharing ---
    // Asks the host to show its loading indicator (host "showLoadingBar").
    void showLoadingBar();
    // Asks the host to hide it again; used when a share cannot start (a
    // failed screen capture), as no share sheet will replace the indicator.
    void hideLoadingBar();
    // Hands the captured picture at `path` to the host for sharing (host
    // "sharePhoto"). Until the desktop host exists, a stand-in logs the
    // request and reports the share as finished at once (shareDone).
    void SharePhotoPakageComplate(const std::string& path);
    // The host's end of a share: isShareRunning = false.
    void shareDone();

    // --- The home screen's host calls ---
    // Desktop stand-ins until the host activity's interface exists: each logs
    // its host request ("host: ...") and does nothing else.
    // The host's exit dialog (host "showExitPop").
    void showExitDialog();
    // Shares `text` through the host (host "ShareGameLink").
    void openShareGameLink(const std::string& text);
    // The maker's developer page in the store, or the host's network message
    // when there is no connection.
    void showMoreApps();
    // The maker's page on a social network.
    void LikeFaceBookPage();

    const char* typeName() const override { return "CommanBridge"; }
};
