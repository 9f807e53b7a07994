#pragma once
// What the ad mediation needs from the host activity: the two networks the
// host runs (AppLovin, StartApp) and the host's two callbacks. The host layer
// implements AdHost and hands an instance to AdNetwork::setHost; until then
// the desktop stand-in (DemoAds.h) answers.

namespace ads {

// The host's side of a rewarded video. Called on the main thread.
class AdHost {
  public:
    virtual ~AdHost() = default;
    // Host "showApplovinRewardAd": true when an AppLovin rewarded video has
    // started (its end comes through the callbacks below); false when it
    // cannot, or when the host lacks the method.
    virtual bool showApplovinRewardAd() = 0;
    // Host "showStartAppRewardAd": the same for StartApp.
    virtual bool showStartAppRewardAd() = 0;
};

}  // namespace ads

// The host's native callbacks. Any thread may call them; they take effect on
// the main thread at the start of the next frame.
// The video ran to its end: the reward is earned.
void rewardAdSuccessCallback();
// The host's network did not show the video: the next network is tried.
void rewardAdFailedCallback();
