#include "host/CommanBridge.h"

#include <memory>

#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/Globals.h"
#include "host/ExitDialog.h"
#include "quests/PlayServiceBridge.h"
#include "timers/RewardTimers.h"

CommanBridge* CommanBridge::getInstance() {
    // Kept until the process ends, as the bridge may be reached from anywhere
    // up to the last frame.
    static std::shared_ptr<CommanBridge>* const instance = [] {
        auto* holder = new std::shared_ptr<CommanBridge>(std::make_shared<CommanBridge>());
        (*holder)->init();
        return holder;
    }();
    return instance->get();
}

bool CommanBridge::init() {
    return true;
}

int64_t CommanBridge::getCurrentTime() const {
    return engine::wallClockNow() * 1000;
}

void CommanBridge::stopRewardAdTimer() {
    nextRewardAdSeconds = 0;
    nextRewardAdTime = 0;
    timers::storeTimerValue("nextRewardAdSeconds", 0);
    timers::storeTimerValue("nextRewardAdTime", 0);
}

void CommanBridge::stopSpinTimer() {
    isSpinTimerStart = false;
    nextSpinSeconds = 0;
    nextSpinTime = 0;
    timers::storeTimerValue("nextSpinSeconds", 0);
    timers::storeTimerValue("nextSpinTime", 0);
}

void CommanBridge::initKestrix() {
    PlayServiceBridge::getInstance()->initKestrix();
}

void CommanBridge::loadKestrix() {
    PlayServiceBridge::getInstance()->loadKestrix();
}

// --- Sharing (desktop stand-in for the host's share sheet) ---------------------------

void CommanBridge::showLoadingBar() {
    engine::log("host: showLoadingBar");
}

void CommanBridge::hideLoadingBar() {
    engine::log("host: hideLoadingBar");
}

void CommanBridge::SharePhotoPakageComplate(const std::string& path) {
    engine::log("host: sharePhoto %s", path.c_str());
    shareDone();
}

void CommanBridge::shareDone() {
    isShareRunning = false;
}

// --- The home screen's host calls (desktop stand-ins for the host activity) ----------

void CommanBridge::showExitDialog() {
    engine::log("host: showExitPop");
    host::toggleExitDialog();
}

void CommanBridge::openShareGameLink(const std::string& text) {
    engine::log("host: ShareGameLink %s", text.c_str());
}

void CommanBridge::showMoreApps() {
    engine::log("host: showMoreApps");
}

void CommanBridge::LikeFaceBookPage() {
    engine::log("host: LikeFaceBookPage");
}
