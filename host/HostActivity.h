#pragma once
// The host activity as the game sees it: the platform side of the
// application, which owns sharing, dialogs, the loading indicator, the
// connectivity test and two of the ad networks. The game reaches it only
// through this interface, so it never knows which host it runs on: the
// Android activity (through the JNI layer in platform/jni), the desktop host
// (host/DesktopHost.h) or a test's recording host.
//
// A host may lack any of the methods. A call to a missing method is skipped
// silently; a boolean result then counts as false. Implementations follow that
// rule themselves (the JNI layer looks each method up afresh per call).
//
// The host's calls back into the game are the native callbacks of
// host/HostCallbacks.h. Main thread only.

#include <array>
#include <memory>
#include <string>

namespace host {

// The host's static methods by name and JNI signature, in one table: the JNI
// layer looks them up by these, the recording host records calls by name.
struct HostMethod {
    const char* name;
    const char* signature;
};
inline constexpr HostMethod kShowApplovinRewardAd{"showApplovinRewardAd", "()Z"};
inline constexpr HostMethod kShowStartAppRewardAd{"showStartAppRewardAd", "()Z"};
inline constexpr HostMethod kIsConnected{"isConnected", "()Z"};
inline constexpr HostMethod kShowNetworkErrorMessage{"showNetworkErrorMessage", "()V"};
inline constexpr HostMethod kShowExitPop{"showExitPop", "()V"};
inline constexpr HostMethod kShowLoadingBar{"showLoadingBar", "()V"};
inline constexpr HostMethod kSharePhoto{"sharePhoto", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kShareGameLink{"ShareGameLink", "(Ljava/lang/String;)V"};
inline constexpr std::array<HostMethod, 8> kHostMethods{
    kShowApplovinRewardAd, kShowStartAppRewardAd, kIsConnected, kShowNetworkErrorMessage,
    kShowExitPop,          kShowLoadingBar,       kSharePhoto,  kShareGameLink,
};

class HostActivity {
  public:
    virtual ~HostActivity() = default;

    // True: an AppLovin rewarded video has started (its end arrives through
    // rewardAdSuccessCallback / rewardAdFailedCallback); false: not shown.
    virtual bool showApplovinRewardAd() = 0;
    // The same for StartApp.
    virtual bool showStartAppRewardAd() = 0;
    // True when the device has a usable network connection.
    virtual bool isConnected() = 0;
    // Tells the player that there is no connection.
    virtual void showNetworkErrorMessage() = 0;
    // Asks the player whether to quit; the host ends the game on yes.
    virtual void showExitPop() = 0;
    // Shows the host's loading indicator (until the share it precedes ends).
    virtual void showLoadingBar() = 0;
    // Shares the captured picture file at `path`; the host reports the end
    // through saveShareCallback.
    virtual void sharePhoto(const std::string& path) = 0;
    // Shares `text` (the store page link).
    virtual void ShareGameLink(const std::string& text) = 0;
};

// The process's host. Until one is installed it is a host without any of the
// methods (every call skipped, every boolean false). Installing another drops
// the previous one.
HostActivity& activity();
void setHostActivity(std::unique_ptr<HostActivity> host);

}  // namespace host
