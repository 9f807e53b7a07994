#pragma once
// The native methods of the host activity class, exported by the JNI layer
// under the JNI naming rule (Java_<class>_<method>, the class from the build
// setting QUILLIMAR_HOST_ACTIVITY_CLASS): rewardAdSuccessCallback,
// rewardAdFailedCallback, initScaleVal, initStartApp, volumeOff, volumeOn and
// saveShareCallback, all without arguments.
//
// What each does is not the JNI layer's business: the program that links it
// defines the functions below, and each export calls its function. They run
// on whatever thread the host calls from (Android: often its UI thread), so a
// definition must only hand work to the main thread or read values that are
// safe to read from any thread.

#include <string>

namespace platform::jni {

void nativeRewardAdSuccess();
void nativeRewardAdFailed();
// The returned text becomes a new Java string.
std::string nativeInitScaleVal();
std::string nativeInitStartApp();
void nativeVolumeOff();
void nativeVolumeOn();
void nativeSaveShare();

}  // namespace platform::jni
