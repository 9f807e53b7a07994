#include "host/HostCallbacks.h"

#include "host/CommanBridge.h"
#include "host/HostSettings.h"

namespace host {

void rewardAdSuccessCallback() {}

void rewardAdFailedCallback() {}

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
