#pragma once
// The ad plug-ins as the game sees them: the calls the game relies on and the
// events a plug-in reports back. A real SDK's plug-in, the desktop stand-ins
// (DemoAds.h) and test doubles all implement these.
//
// Threading: the game calls a plug-in on the main thread only. A plug-in may
// raise its events on any thread, also from inside one of its own calls;
// AdNetwork hands every event to the main thread before it acts on it.

#include <string>

namespace ads {

// --- AdMob-like: named ads that are loaded ("cached"), then shown ---------------------

class AdMobListener {
  public:
    virtual ~AdMobListener() = default;
    virtual void adViewDidReceiveAd(const std::string& name) = 0;
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) = 0;
    virtual void adViewWillPresentScreen(const std::string& name) = 0;
    virtual void adViewWillDismissScreen(const std::string& name) = 0;
    virtual void adViewDidDismissScreen(const std::string& name) = 0;
    virtual void adViewWillLeaveApplication(const std::string& name) = 0;
    // The player earned the reward of the rewarded ad `name`.
    virtual void reward(const std::string& name, const std::string& currency, double amount) = 0;
};

class AdMobPlugin {
  public:
    virtual ~AdMobPlugin() = default;
    virtual void init() = 0;
    // Not owned; null stops the events.
    virtual void setListener(AdMobListener* listener) = 0;
    // Starts loading the ad `name` for a later show.
    virtual void cache(const std::string& name) = 0;
    virtual bool isAvailable(const std::string& name) = 0;
    virtual void show(const std::string& name) = 0;
};

// --- Unity-like: placements that are ready or not ----------------------------------

enum class UnityAdsFinishState { Error, Skipped, Completed };

class UnityAdsListener {
  public:
    virtual ~UnityAdsListener() = default;
    virtual void unityAdsReady(const std::string& placement) = 0;
    virtual void unityAdsDidStart(const std::string& placement) = 0;
    virtual void unityAdsDidFinish(const std::string& placement, UnityAdsFinishState state) = 0;
    virtual void unityAdsDidError(int error, const std::string& message) = 0;
    virtual void unityAdsDidClick(const std::string& placement) = 0;
    virtual void unityAdsPlacementStateChanged(const std::string& placement, int oldState, int newState) = 0;
};

class UnityAdsPlugin {
  public:
    virtual ~UnityAdsPlugin() = default;
    virtual void init() = 0;
    virtual void setListener(UnityAdsListener* listener) = 0;  // not owned
    virtual bool isReady(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
};

// --- Push notifications: only started ------------------------------------------------

class PushNotificationsPlugin {
  public:
    virtual ~PushNotificationsPlugin() = default;
    virtual void init() = 0;
};

}  // namespace ads
