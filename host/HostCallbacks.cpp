/*
 * Passes each call of the host straight on to the ad mediation, the settings or the CommanBridge,
 * and keeps no state itself.
 */
#include "host/HostCallbacks.h"

#include "ads/AdHost.h"
#include "host/CommanBridge.h"
#include "host/HostSettings.h"

namespace host {

// The leading :: selects the global function; without it this one would call itself without end.
void rewardAdSuccessCallback() {
    ::rewardAdSuccessCallback();  // AdNetwork, on the main thread's next frame
}

void rewardAdFailedCallback() {
    ::rewardAdFailedCallback();
}

std::string initScaleVal() {
    return appLovinSdkKey();
}

std::string initStartApp() {
    return startAppId();
}

void volumeOff() {
    CommanBridge::getInstance()->volumeOff();
}

void volumeOn() {
    CommanBridge::getInstance()->volumeOn();
}

void saveShareCallback() {
    CommanBridge::getInstance()->shareDone();
}

}  // namespace host
