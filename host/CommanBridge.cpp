/*
 * Passes the game's requests on to the host activity, the ad network and the game services, and
 * carries out what the host asks in return. It holds no data of its own here: the timers, the
 * share flag and the sound switches it works on are shared with the rest of the game. The plug-ins
 * are started in two steps, initKestrix() before loadKestrix().
 */
#include "host/CommanBridge.h"

#include <memory>

#include "ads/AdNetwork.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/Globals.h"
#include "host/HostActivity.h"
#include "host/HostSettings.h"
#include "quests/PlayServiceBridge.h"
#include "timers/RewardTimers.h"

namespace {

// Volumes volumeOn gives back.
constexpr float kVolumeOnMusic = 0.1f;
constexpr float kVolumeOnEffects = 1.0f;

}  // namespace

CommanBridge* CommanBridge::getInstance() {
    // Kept until the process ends, as the bridge may be reached from anywhere
    // up to the last frame.
    static std::shared_ptr<CommanBridge>* const instance = [] {
        // The shared pointer itself lives on the heap and is not deleted, so no destructor runs on
        // the bridge during static teardown at exit.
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
    const engine::WallTime now = engine::wallClockTime();
    // For example, 12 seconds and 345678 microseconds give 12345.
    return now.seconds * 1000 + now.microseconds / 1000;
}

void CommanBridge::stopRewardAdTimer() {
    // The values in memory and the stored ones are cleared together; otherwise a restart could
    // read back a deadline that was already stopped.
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

namespace {

// The ad mediation's view of the host: the host activity's two ad networks.
class ActivityAdHost : public ads::AdHost {
  public:
    // The activity is looked up on each call instead of being held, so this object has no pointer
    // to keep up to date.
    bool showApplovinRewardAd() override { return host::activity().showApplovinRewardAd(); }
    bool showStartAppRewardAd() override { return host::activity().showStartAppRewardAd(); }
};

}  // namespace

void CommanBridge::initKestrix() {
    // Static because the ad network is given its address: the object must outlive this call.
    static ActivityAdHost activityAds;
    // The host is set before the network starts, so it is already in place for whatever the start
    // does.
    AdNetwork::getInstance()->setHost(&activityAds);
    AdNetwork::getInstance()->initKestrix();
    PlayServiceBridge::getInstance()->initKestrix();
}

void CommanBridge::loadKestrix() {
    AdNetwork::getInstance()->loadKestrix();
    PlayServiceBridge::getInstance()->loadKestrix();
}

// --- Links ------------------------------------------------------------------------------

void CommanBridge::giveRate() {
    // Returning here keeps the player from being marked as having dealt with the review when no
    // page opened.
    if (!engine::openURL(host::storePage())) return;
    auto& store = engine::KeyValueStore::getInstance();
    store.setIntegerForKey("isReviewCancle", 1);
    store.flush();
}

void CommanBridge::showMoreApps() {
    if (isInternetConnected())
        engine::openURL(host::developerPage());
    else
        showNetworkErrorMessage();
}

void CommanBridge::LikeFaceBookPage() {
    engine::openURL(host::socialPage());
}

// --- Host calls -----------------------------------------------------------------------

void CommanBridge::showExitDialog() {
    host::activity().showExitPop();
}

void CommanBridge::showLoadingBar() {
    host::activity().showLoadingBar();
}

void CommanBridge::openShareGameLink(const std::string& text) {
    host::activity().ShareGameLink(text);
}

void CommanBridge::SharePhotoPakageComplate(const std::string& path) {
    host::activity().sharePhoto(path);
}

bool CommanBridge::isInternetConnected() {
    return host::activity().isConnected();
}

void CommanBridge::showNetworkErrorMessage() {
    host::activity().showNetworkErrorMessage();
}

// --- From the host ---------------------------------------------------------------------

void CommanBridge::shareDone() {
    // The desktop host's loading indicator checks this flag on its schedule and removes itself
    // once it is false.
    isShareRunning = false;
}

void CommanBridge::volumeOff() {
    engine::setBackgroundMusicVolume(0.0f);
    engine::setEffectsVolume(0.0f);
}

void CommanBridge::volumeOn() {
    // This test covers the effects as well: with the music off their volume is left as it is,
    // whatever the sound switch says.
    if (!isMusicOn) return;
    engine::setBackgroundMusicVolume(kVolumeOnMusic);
    // The player's sound switch holds here too: a video's end must not bring
    // back the effects the player turned off.
    engine::setEffectsVolume(isSoundOn ? kVolumeOnEffects : 0.0f);
}
