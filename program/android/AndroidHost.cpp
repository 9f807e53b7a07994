/*
 * Connects the game and the Android activity in both directions over JNI. Outward, each
 * AndroidHost method calls a static Java method through methods_, using a name and signature from
 * the host constants. Inward, the native functions at the end serve calls from Java, which may
 * come from another thread: the ids are answered from a copy behind a lock, and the volume and
 * share events are posted to the director. installAndroidHost sets up both.
 */
#include "program/android/AndroidHost.h"

#include <mutex>
#include <string>

#include "engine/Director.h"
#include "host/HostCallbacks.h"
#include "platform/jni/JniNatives.h"

namespace program {
namespace {

// The two ids, readable from any thread.
struct AdIds {
    // Held for every read and write of the two strings below.
    std::mutex lock;
    std::string appLovinKey;
    std::string startAppId;
};

AdIds& adIds() {
    static AdIds* ids = new AdIds;  // kept to the end: a host thread may ask at exit
    return *ids;
}

}  // namespace

bool AndroidHost::showApplovinRewardAd() {
    return methods_.callBoolean(host::kShowApplovinRewardAd.name, host::kShowApplovinRewardAd.signature);
}

bool AndroidHost::showStartAppRewardAd() {
    return methods_.callBoolean(host::kShowStartAppRewardAd.name, host::kShowStartAppRewardAd.signature);
}

bool AndroidHost::isConnected() {
    return methods_.callBoolean(host::kIsConnected.name, host::kIsConnected.signature);
}

void AndroidHost::showNetworkErrorMessage() {
    methods_.callVoid(host::kShowNetworkErrorMessage.name, host::kShowNetworkErrorMessage.signature);
}

void AndroidHost::showExitPop() {
    methods_.callVoid(host::kShowExitPop.name, host::kShowExitPop.signature);
}

void AndroidHost::showLoadingBar() {
    methods_.callVoid(host::kShowLoadingBar.name, host::kShowLoadingBar.signature);
}

void AndroidHost::sharePhoto(const std::string& path) {
    methods_.callVoid(host::kSharePhoto.name, host::kSharePhoto.signature, path);
}

void AndroidHost::ShareGameLink(const std::string& text) {
    methods_.callVoid(host::kShareGameLink.name, host::kShareGameLink.signature, text);
}

void installAndroidHost(void* vm) {
    // The VM comes first, so that no call through the new host can precede it.
    platform::jni::setJavaVM(vm);
    host::setHostActivity(std::make_unique<AndroidHost>());
    AdIds& ids = adIds();
    const std::lock_guard<std::mutex> hold(ids.lock);
    // Copied once: the native getters do not see a later change of the settings.
    ids.appLovinKey = host::initScaleVal();
    ids.startAppId = host::initStartApp();
}

}  // namespace program

// --- The native methods (platform/jni/JniNatives.h) ------------------------------------

namespace platform::jni {

// The two reward callbacks hand themselves to the main thread.
void nativeRewardAdSuccess() {
    host::rewardAdSuccessCallback();
}

void nativeRewardAdFailed() {
    host::rewardAdFailedCallback();
}

std::string nativeInitScaleVal() {
    auto& ids = program::adIds();
    const std::lock_guard<std::mutex> hold(ids.lock);
    // The returned copy is made before `hold` releases the lock.
    return ids.appLovinKey;
}

std::string nativeInitStartApp() {
    auto& ids = program::adIds();
    const std::lock_guard<std::mutex> hold(ids.lock);
    return ids.startAppId;
}

void nativeVolumeOff() {
    // Returns before the volume has changed; the task does that later.
    engine::Director::postTask([] { host::volumeOff(); });
}

void nativeVolumeOn() {
    engine::Director::postTask([] { host::volumeOn(); });
}

void nativeSaveShare() {
    engine::Director::postTask([] { host::saveShareCallback(); });
}

}  // namespace platform::jni
