#pragma once
// The Android host: the game's host activity interface on top of the JNI
// layer (platform/jni), and what the activity's native methods do. An
// Android build installs it at start, after the settings file has been read.

#include <memory>

#include "host/HostActivity.h"
#include "platform/jni/JniCalls.h"

namespace program {

// The eight host calls as static methods of the host activity class, each
// looked up afresh (a missing method is skipped; a boolean then is false).
class AndroidHost : public host::HostActivity {
  public:
    explicit AndroidHost(std::string className = platform::jni::hostActivityClass())
        : methods_(std::move(className)) {}

    bool showApplovinRewardAd() override;
    bool showStartAppRewardAd() override;
    bool isConnected() override;
    void showNetworkErrorMessage() override;
    void showExitPop() override;
    void showLoadingBar() override;
    void sharePhoto(const std::string& path) override;
    void ShareGameLink(const std::string& text) override;

  private:
    platform::jni::StaticMethods methods_;
};

// Points the JNI layer at `vm` (a JavaVM*), makes AndroidHost the game's host and copies
// the AppLovin key and the StartApp id from the settings for initScaleVal and
// initStartApp, which the host may call from any thread (until then they
// answer empty). The other native methods hand their work to the main
// thread, where it runs at the start of the next frame.
void installAndroidHost(void* vm);

}  // namespace program
