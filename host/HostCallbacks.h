#pragma once
// The native functions the host activity calls (no arguments). On Android the
// JNI layer exports them under the JNI naming rule of the host activity class
// and hands each to the main thread; the desktop host calls them directly.
// Each only stores plain values that the game reads on a later frame.
// Main thread only, but for the two reward callbacks, which any thread may
// call (they hand themselves to the main thread).

#include <string>

namespace host {

// The AppLovin or StartApp video the host started has been watched to the
// end: the reward state becomes "rewarded" (the ad mediation's
// rewardAdSuccessCallback, applied at the start of the next frame).
void rewardAdSuccessCallback();
// The host's network did not show the video: the next network in the reward
// order is tried (the mediation's rewardAdFailedCallback, next frame too).
void rewardAdFailedCallback();
// The AppLovin SDK key (a secret setting): the host initialises AppLovin with
// it. Never logged.
std::string initScaleVal();
// The StartApp application id (a setting; empty when StartApp is not used).
std::string initStartApp();
// The host covers the game (a video plays): CommanBridge::volumeOff.
void volumeOff();
// The host gives the sound back: CommanBridge::volumeOn.
void volumeOn();
// A picture share has ended: CommanBridge::shareDone.
void saveShareCallback();

}  // namespace host
