#pragma once
// AdNetwork: the ad configuration (which networks, in which order) and the
// rewarded-video mediation across AdMob, Unity Ads, AppLovin and StartApp.
//
// Configuration. init() loads the orders kept in the store (built-in defaults
// until a first answer ever arrives) and asks the ad-configuration server
// (setting "ads.server", package identifier "app.package") for fresh ones,
// once per process. The answer is applied when it arrives (a later frame);
// any failure keeps the loaded orders and changes nothing in the store. The
// outcome is one line on standard output, "Failed" or "Succeeded", and the
// orders in the debug log.
//
// Rewarded video. A screen calls showRewardAd() and then reads rewardAdState
// every frame: 0 while the attempt is under way, 1 when the player has earned
// the reward, 2 when it failed. The networks of the reward order are tried in
// turn; one that is not ready is skipped at once. When none shows a video the
// player sees the message box "No Ads To Display" / "Please Try After
// Sometime" and the state becomes 2. Whenever an attempt ends in 2 the store
// gets "isRecievedVideoAd" = 2 (flushed), which the daily puzzle waits for.
// Only the next showRewardAd() sets the state back to 0.
//
// Plug-in events and host callbacks may come on any thread: they are handed
// to the main thread through the director's task queue and applied at the
// start of the next frame, in the order they came.
//
// A singleton created on first use (which runs init()) and never destroyed;
// tests start afresh with resetAdNetwork(). Main thread only, except the
// listener events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdHost.h"
#include "ads/AdPlugins.h"
#include "engine/Layer.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

// The configuration's orders (network names such as "ADMOB") and ad timer in
// seconds (25 until AdNetwork is initialised). Main thread only.
extern std::vector<std::string> rewardAdSequence;
extern std::vector<std::string> intertialAdSequence;
extern std::vector<std::string> bannerAdSequence;
extern int32_t AD_SHOW_COUNTER;

class AdNetwork : public engine::Layer, public ads::AdMobListener, public ads::UnityAdsListener {
  public:
    static AdNetwork* getInstance();
    // Loads the stored configuration, then sends the request. Always succeeds.
    bool init();
    // Builds and sends the configuration request; without a server address it
    // sends nothing and the answer is a failure (in a later frame, too).
    void getAdValues();
    // Applies the server's answer (or its failure).
    void onHttpRequestCompleted(engine::HttpClient* client, const engine::HttpResponse& response);

    // --- Start-up (through CommanBridge, at the splash screen's hand-over) ---
    // Initialises the AdMob, Unity Ads and push-notification plug-ins, in this order.
    void initKestrix();
    // Becomes the AdMob and Unity Ads listener; asks AdMob to load
    // "gameover", "home" and "rewarded".
    void loadKestrix();

    // --- Rewarded video ---
    int32_t rewardAdState = 0;   // 0 under way / none yet, 1 rewarded, 2 failed
    uint64_t rewardAdIndex = 0;  // entries of rewardAdSequence taken in this attempt
    int32_t getRewardAdState() const { return rewardAdState; }
    // Starts an attempt: state and position back to 0, then the first network.
    void showRewardAd();
    // Tries the next network of the reward order, or fails the attempt when
    // none is left. An entry that names none of the four networks is skipped
    // like a network that is not ready.
    void showRewardAdWithSequence();
    void showAdMobRewardAd();
    void showUnityRewardAd();
    void showAppLovinRewardAd();
    void showStartAppRewardAd();
    // State 1.
    void rewardAdSuccess();
    // The message box, then state 2.
    void rewardAdFailed();

    // --- Plug-ins and host ---
    // Until one is installed, each is the desktop stand-in, made on first use.
    void setAdMob(std::unique_ptr<ads::AdMobPlugin> plugin);
    void setUnityAds(std::unique_ptr<ads::UnityAdsPlugin> plugin);
    void setPushNotifications(std::unique_ptr<ads::PushNotificationsPlugin> plugin);
    // Not owned; null restores the desktop stand-in.
    void setHost(ads::AdHost* host);
    ads::AdMobPlugin& adMob();
    ads::UnityAdsPlugin& unityAds();
    ads::PushNotificationsPlugin& pushNotifications();
    ads::AdHost& host();

    // --- Listener events (any thread): each is applied on the main thread ---
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;
    void unityAdsReady(const std::string& placement) override;
    void unityAdsDidStart(const std::string& placement) override;
    void unityAdsDidFinish(const std::string& placement, ads::UnityAdsFinishState state) override;
    void unityAdsDidError(int error, const std::string& message) override;
    void unityAdsDidClick(const std::string& placement) override;
    void unityAdsPlacementStateChanged(const std::string& placement, int oldState, int newState) override;

    const char* typeName() const override { return "AdNetwork"; }

  private:
    void configurationFailed(const std::string& why);
    void setRewardState(int32_t state);
    void onAdMobDismissed(const std::string& name);

    std::unique_ptr<ads::AdMobPlugin> adMob_;
    std::unique_ptr<ads::UnityAdsPlugin> unityAds_;
    std::unique_ptr<ads::PushNotificationsPlugin> push_;
    std::unique_ptr<ads::AdHost> demoHost_;
    ads::AdHost* host_ = nullptr;
};

namespace ads {

// The network names of the orders.
inline constexpr const char* kAdMobName = "ADMOB";
inline constexpr const char* kUnityName = "UNITY";
inline constexpr const char* kAppLovinName = "APPLOVIN";
inline constexpr const char* kStartAppName = "STARTAPP";
// The plug-ins' names of the rewarded video.
inline constexpr const char* kAdMobRewarded = "rewarded";
inline constexpr const char* kUnityRewardedPlacement = "rewardedVideo";

// The singleton if it exists, without creating it.
AdNetwork* existingAdNetwork();
// Drops the singleton (and its plug-ins) and restores the globals above (tests).
void resetAdNetwork();

}  // namespace ads
