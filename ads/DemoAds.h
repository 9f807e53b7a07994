#pragma once
// The desktop stand-ins for the ad networks, so that a player (and a replay)
// can go through every path of a rewarded video without any ad SDK.
//
// Each network is ready or not by one setting of quillimar.conf:
//   ads.admob    = ready | unavailable   (default ready)
//   ads.unity    = ready | unavailable   (default unavailable)
//   ads.applovin = ready | unavailable   (default unavailable; the host's network)
//   ads.startapp = ready | unavailable   (default unavailable; the host's network)
// Any other value counts as unavailable. The setting is read each time a
// network is asked whether it is ready.
//
// A ready network plays the demo video: a full-screen overlay drawn by the
// game over the running screen (so screenshots of headless replays show it)
// with the "Sponsored video (demo)" picture, a countdown of kDemoVideoSeconds
// and a close button. It takes every touch and every key while it is open. Reaching the end
// of the countdown earns the reward and closes it; the close button, the back
// key, or the screen going away, ends it early without reward. What an end means follows
// each network's own events:
//   AdMob: at the end "reward", then the dismissal; closed early, the dismissal only.
//   Unity: "unityAdsDidFinish" (completed, or skipped when closed early).
//   AppLovin, StartApp: the host's success callback at the end; its failed
//   callback when closed early (the next network is then tried).

#include <functional>
#include <memory>

#include "ads/AdHost.h"
#include "ads/AdPlugins.h"
#include "engine/Geometry.h"

namespace ads {

inline constexpr float kDemoVideoSeconds = 5.0f;
// The overlay's node name among the running scene's children.
inline constexpr const char* kDemoVideoName = "DemoVideo";

// Opens the overlay over the running scene; `ended(true)` once the countdown
// has run out, `ended(false)` when it was closed before. Returns false (and
// never calls `ended`) when no scene runs or a demo video is already open.
bool playDemoVideo(std::function<void(bool completed)> ended);
bool isDemoVideoOpen();
// Where the close button is, in world coordinates (the overlay must be open).
engine::Vec2 demoVideoCloseButtonPosition();

// Whether the setting `key` makes its stand-in ready.
bool demoNetworkReady(const char* key, bool readyByDefault);

std::unique_ptr<AdMobPlugin> makeDemoAdMob();
std::unique_ptr<UnityAdsPlugin> makeDemoUnityAds();
std::unique_ptr<PushNotificationsPlugin> makeDemoPushNotifications();
// The host's AppLovin and StartApp, as the desktop host offers them.
std::unique_ptr<AdHost> makeDemoAdHost();

}  // namespace ads
