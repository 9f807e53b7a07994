/*
 * Keeps three ad orders and a timer in globals, loads them from the key-value store, and plays
 * rewarded videos by walking one of those orders. getInstance runs init, which loads before it
 * sends the request, so a failed answer finds values already in place. An attempt begins in
 * showRewardAd; showRewardAdWithSequence and the four network methods call each other until one
 * starts a video or the order runs out. Results return through listener events and host callbacks,
 * which onMainThread posts to the director's queue, and end in setRewardState. AdMob and Unity
 * results arrive only after loadKestrix has registered the listener.
 */
#include "ads/AdNetwork.h"

#include <iostream>

#include "ads/AdConfiguration.h"
#include "ads/DemoAds.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Settings.h"

std::vector<std::string> rewardAdSequence;
std::vector<std::string> intertialAdSequence;
std::vector<std::string> bannerAdSequence;
int32_t AD_SHOW_COUNTER = 25;

namespace {

std::shared_ptr<AdNetwork>& instanceSlot() {
    static std::shared_ptr<AdNetwork> instance;
    return instance;
}

constexpr const char* kRewardAdKey = "isRecievedVideoAd";
constexpr const char* kListPath = "/advertisement/ads/list";

// One order: its list, the store's key names and its built-in default.
struct Order {
    // A reference to one of the global lists, so a write through a temporary or const Order still
    // changes the global itself.
    std::vector<std::string>& list;
    const char* counterKey;
    const char* entryKey;  // printf format of the entry keys, numbered from 1
    std::vector<std::string> defaults;
};

Order bannerOrder() {
    return {bannerAdSequence,
            "bannerAdSequence_counter",
            "bannerAdSequence_%d",
            {ads::kAdMobName, ads::kAppLovinName}};
}
Order interstitialOrder() {
    return {intertialAdSequence,
            "intertialAdSequence_counter",
            "intertialAdSequence_%d",
            {ads::kAdMobName, ads::kUnityName, ads::kAppLovinName}};
}
Order rewardOrder() {
    return {rewardAdSequence,
            "rewardAdSequence_counter",
            "rewardAdSequence_%d",
            {ads::kAdMobName, ads::kUnityName, ads::kAppLovinName}};
}

// Index 0 of the banner order gives "bannerAdSequence_1". The cast matches the %d in the format,
// which would be undefined behaviour with a size_t.
std::string entryKey(const Order& o, size_t index) {
    char key[64];
    std::snprintf(key, sizeof key, o.entryKey, static_cast<int>(index + 1));
    return key;
}

// Writes the entries but not their count. The caller must store the counter as well, since
// loadOrder reads only as many entries as the counter says.
void storeEntries(const Order& o) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    for (size_t i = 0; i < o.list.size(); ++i) {
        store.setStringForKey(entryKey(o, i), o.list[i]);
        store.flush();
    }
}

void loadOrder(const Order& o) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // The count sizes the list: a saved value no answer could have stored
    // (more entries than an order holds) is treated as no stored order.
    const int counter = store.getIntegerForKey(o.counterKey);
    // A counter of 3 reads the keys ending in _1 to _3. A counter of 0 or 65 installs the defaults
    // and writes them back, so the next start finds a complete stored order.
    if (counter < 1 || counter > static_cast<int>(ads::kMaxOrderEntries)) {
        o.list = o.defaults;
        store.setIntegerForKey(o.counterKey, static_cast<int>(o.list.size()));
        store.flush();
        storeEntries(o);
        return;
    }
    o.list.clear();
    for (int i = 0; i < counter; ++i)
        o.list.push_back(store.getStringForKey(entryKey(o, static_cast<size_t>(i))));
}

// The format must take an int and then a C string, in that order. Positions are logged from 0,
// while the store's keys count from 1.
void logOrder(const char* format, const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i) engine::log(format, static_cast<int>(i), list[i].c_str());
}

// The form encoding of one value: unreserved characters as they are, the rest %XX.
std::string formEncoded(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte has to be unsigned: a signed char above 0x7F would be negative and index outside
    // hex. A slash, 0x2F, comes out as "%2F", and a UTF-8 character as one %XX group per byte.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Runs `apply` on the main thread at the start of the next frame, if the
// singleton still exists then.
template <class F>
void onMainThread(F apply) {
    engine::Director::postTask([apply] {
        // The singleton is looked up when the task runs, not when it is posted, so a task still
        // queued after resetAdNetwork does not touch the dropped object.
        if (AdNetwork* a = ads::existingAdNetwork()) apply(*a);
    });
}

}  // namespace

// --- Singleton ------------------------------------------------------------------------

AdNetwork* AdNetwork::getInstance() {
    std::shared_ptr<AdNetwork>& slot = instanceSlot();
    if (!slot) {
        // The slot is filled before init runs, so a call to getInstance or existingAdNetwork from
        // within init finds this object and does not start a second one.
        slot = std::make_shared<AdNetwork>();
        slot->init();
    }
    return slot.get();
}

namespace ads {

AdNetwork* existingAdNetwork() {
    return instanceSlot().get();
}

// Touches only memory. The store keeps its keys, so the next getInstance loads whatever was saved
// there.
void resetAdNetwork() {
    instanceSlot().reset();
    rewardAdSequence.clear();
    intertialAdSequence.clear();
    bannerAdSequence.clear();
    AD_SHOW_COUNTER = 25;
}

}  // namespace ads

// --- Configuration ----------------------------------------------------------------------

bool AdNetwork::init() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const int counter = store.getIntegerForKey("AD_SHOW_COUNTER");
    // A stored value below 1 is replaced by 25, in the global and in the store; 40 would be taken
    // as it is.
    if (counter < 1) {
        AD_SHOW_COUNTER = 25;
        store.setIntegerForKey("AD_SHOW_COUNTER", AD_SHOW_COUNTER);
        store.flush();
    } else {
        AD_SHOW_COUNTER = counter;
    }
    // The orders must be loaded before getAdValues, because an answer without one of the arrays
    // keeps the list that is in memory, and a failed one keeps all three.
    loadOrder(bannerOrder());
    loadOrder(interstitialOrder());
    loadOrder(rewardOrder());
    engine::log("Get Ad Values Call");
    getAdValues();
    return true;
}

void AdNetwork::getAdValues() {
    const engine::Settings& settings = engine::Settings::getInstance();
    // Trailing slashes are removed below because kListPath brings its own. A setting made of
    // slashes alone ends up empty and takes the branch without a server.
    std::string server = settings.get("ads.server");
    while (!server.empty() && server.back() == '/') server.pop_back();
    if (server.empty()) {
        // Answered like a failed connection, in a later frame as a real answer would be.
        engine::HttpResponse none;
        none.error = "no ad-configuration server is set (ads.server)";
        onMainThread(
            [none](AdNetwork& a) { a.onHttpRequestCompleted(&engine::HttpClient::getInstance(), none); });
        return;
    }
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = server + kListPath;
    // Encoding keeps characters such as & or = in the package name from being read as form
    // separators.
    request.body = "platform=Android&package_name=" + formEncoded(settings.get("app.package"));
    engine::HttpClient::getInstance().send(
        std::move(request), [](engine::HttpClient* client, const engine::HttpResponse& response) {
            // The callback looks the singleton up and does not capture this, because the answer
            // may come after resetAdNetwork has destroyed the object that asked.
            if (AdNetwork* a = ads::existingAdNetwork()) a->onHttpRequestCompleted(client, response);
        });
}

// Writes to neither the lists nor the store, so after a failure the game goes on with what init
// loaded.
void AdNetwork::configurationFailed(const std::string& why) {
    engine::log("Ad configuration: %s; the loaded orders stay", why.c_str());
    std::cout << "Failed" << std::endl;
    logOrder("Banner Ad Sequence %d : %s", bannerAdSequence);
    logOrder("Intertial Ad Sequence %d : %s", intertialAdSequence);
    engine::log("AdCounter : %d", AD_SHOW_COUNTER);
}

void AdNetwork::onHttpRequestCompleted(engine::HttpClient*, const engine::HttpResponse& response) {
    if (response.responseCode != 200) {
        // A response code of 0 stands for an exchange that brought no HTTP status, so the client's
        // own error text is the reason shown.
        configurationFailed(response.responseCode == 0
                                ? response.error
                                : "the server answered with status " + std::to_string(response.responseCode));
        return;
    }
    if (!response.body.empty()) {
        std::string why;
        // The whole body is parsed before anything is changed. One bad entry in the last order
        // therefore also leaves the timer and the other two orders untouched.
        const std::optional<ads::AdConfiguration> c = ads::parseAdConfiguration(response.body, &why);
        if (!c) {
            configurationFailed("unusable answer (" + why + ")");
            return;
        }
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        AD_SHOW_COUNTER = c->adTimer;
        store.setIntegerForKey("AD_SHOW_COUNTER", AD_SHOW_COUNTER);
        store.flush();
        // Pairs each order with the optional that may replace it. The pointers refer into c, which
        // outlives the loop.
        const std::pair<Order, const std::optional<std::vector<std::string>>*> orders[] = {
            {interstitialOrder(), &c->interstitial},
            {bannerOrder(), &c->banner},
            {rewardOrder(), &c->reward}};
        for (const auto& [order, fresh] : orders) {
            if (*fresh) order.list = **fresh;
            // The counter is written even for an order the answer left out; it then repeats the
            // size of the list in memory. If an order shrinks from 3 entries to 2, the counter
            // becomes 2 and the third key is no longer read.
            store.setIntegerForKey(order.counterKey, static_cast<int>(order.list.size()));
            store.flush();
        }
        // Entry keys beyond a shorter order stay; the counter keeps them unread.
        storeEntries(bannerOrder());
        storeEntries(interstitialOrder());
        storeEntries(rewardOrder());
    }
    std::cout << "Succeeded" << std::endl;
    logOrder("Banner Ad Sequence %d : %s", bannerAdSequence);
    logOrder("Intertial Ad Sequence %d : %s", intertialAdSequence);
    logOrder("Reward Ad Sequence %d : %s", rewardAdSequence);
    engine::log("AdCounter : %d", AD_SHOW_COUNTER);
}

// --- Start-up ---------------------------------------------------------------------------

void AdNetwork::initKestrix() {
    adMob().init();
    unityAds().init();
    pushNotifications().init();
}

void AdNetwork::loadKestrix() {
    // The listener is registered before the first cache call, so that events raised while loading
    // already have a receiver. The plug-ins get a plain pointer and do not own this object.
    adMob().setListener(this);
    unityAds().setListener(this);
    adMob().cache("gameover");
    adMob().cache("home");
    adMob().cache(ads::kAdMobRewarded);
}

// --- Rewarded video ---------------------------------------------------------------------

void AdNetwork::setRewardState(int32_t state) {
    // The common end of an attempt for all networks. Only state 2 is also written to the store;
    // state 1 is seen through rewardAdState alone.
    rewardAdState = state;
    if (state == 2) {
        // The daily puzzle waits on this key; a failed video must end its wait.
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        store.setIntegerForKey(kRewardAdKey, 2);
        store.flush();
    }
}

void AdNetwork::showRewardAd() {
    rewardAdState = 0;
    rewardAdIndex = 0;
    showRewardAdWithSequence();
}

void AdNetwork::showRewardAdWithSequence() {
    // An entry naming no network is passed over like a network that declines:
    // stopping there would leave the asking screen waiting for good.
    while (rewardAdIndex < rewardAdSequence.size()) {
        // The index moves on before the network is tried, so a network that declines, or a failed
        // host callback, can simply call this method again to reach the next entry. With ADMOB,
        // UNITY, APPLOVIN and AdMob not ready, Unity is tried with the index at 2. As the index
        // only grows within an attempt, the mutual calls end after the last entry.
        const std::string name = rewardAdSequence[rewardAdIndex++];
        if (name == ads::kAdMobName) return showAdMobRewardAd();
        if (name == ads::kUnityName) return showUnityRewardAd();
        if (name == ads::kAppLovinName) return showAppLovinRewardAd();
        if (name == ads::kStartAppName) return showStartAppRewardAd();
        engine::log("Reward ad: \"%s\" is no ad network; the next one is tried", name.c_str());
    }
    rewardAdFailed();
}

void AdNetwork::showAdMobRewardAd() {
    if (adMob().isAvailable(ads::kAdMobRewarded)) {
        adMob().show(ads::kAdMobRewarded);
        return;
    }
    // Starts loading for a later attempt; this one does not wait and goes straight to the next
    // network.
    adMob().cache(ads::kAdMobRewarded);
    showRewardAdWithSequence();
}

void AdNetwork::showUnityRewardAd() {
    if (unityAds().isReady(ads::kUnityRewardedPlacement)) {
        unityAds().show(ads::kUnityRewardedPlacement);
        return;
    }
    showRewardAdWithSequence();
}

void AdNetwork::showAppLovinRewardAd() {
    // True means only that the video has started. The state stays 0 until the host calls
    // rewardAdSuccessCallback or rewardAdFailedCallback.
    if (!host().showApplovinRewardAd()) showRewardAdWithSequence();
}

void AdNetwork::showStartAppRewardAd() {
    if (!host().showStartAppRewardAd()) showRewardAdWithSequence();
}

void AdNetwork::rewardAdSuccess() {
    setRewardState(1);
}

void AdNetwork::rewardAdFailed() {
    engine::messageBox("No Ads To Display", "Please Try After Sometime");
    setRewardState(2);
}

void AdNetwork::onAdMobDismissed(const std::string& name) {
    // Closing an ad also follows a video watched to its end, so a dismissal counts as a failure
    // only if no reward came first. This relies on the plug-in raising reward before its dismiss
    // events, as tasks run in the order they were posted.
    if (name != ads::kAdMobRewarded || rewardAdState == 1) return;
    setRewardState(2);  // closed before the reward: no message, no other network
    adMob().cache(ads::kAdMobRewarded);
}

// --- Plug-ins ---------------------------------------------------------------------------

void AdNetwork::setAdMob(std::unique_ptr<ads::AdMobPlugin> plugin) {
    adMob_ = std::move(plugin);
}
void AdNetwork::setUnityAds(std::unique_ptr<ads::UnityAdsPlugin> plugin) {
    unityAds_ = std::move(plugin);
}
void AdNetwork::setPushNotifications(std::unique_ptr<ads::PushNotificationsPlugin> plugin) {
    push_ = std::move(plugin);
}
void AdNetwork::setHost(ads::AdHost* host) {
    // Only the pointer is kept, so the host must outlive its use here or be replaced with null
    // first.
    host_ = host;
}

ads::AdMobPlugin& AdNetwork::adMob() {
    if (!adMob_) adMob_ = ads::makeDemoAdMob();
    return *adMob_;
}
ads::UnityAdsPlugin& AdNetwork::unityAds() {
    if (!unityAds_) unityAds_ = ads::makeDemoUnityAds();
    return *unityAds_;
}
ads::PushNotificationsPlugin& AdNetwork::pushNotifications() {
    if (!push_) push_ = ads::makeDemoPushNotifications();
    return *push_;
}
ads::AdHost& AdNetwork::host() {
    if (host_) return *host_;
    if (!demoHost_) demoHost_ = ads::makeDemoAdHost();
    return *demoHost_;
}

// --- Listener events: handed to the main thread ------------------------------------------

void AdNetwork::adViewDidReceiveAd(const std::string&) {}
void AdNetwork::adViewDidFailToReceiveAdWithError(const std::string&, const std::string&) {}
void AdNetwork::adViewWillPresentScreen(const std::string&) {}
void AdNetwork::adViewWillLeaveApplication(const std::string&) {}

void AdNetwork::adViewWillDismissScreen(const std::string& name) {
    // Both dismiss events lead to the same handler. For an unrewarded video the first sets state 2
    // and the second sets it again.
    onMainThread([name](AdNetwork& a) { a.onAdMobDismissed(name); });
}

void AdNetwork::adViewDidDismissScreen(const std::string& name) {
    onMainThread([name](AdNetwork& a) { a.onAdMobDismissed(name); });
}

void AdNetwork::reward(const std::string&, const std::string&, double) {
    // Name, currency and amount do not matter here: each reward event sets state 1, then asks for
    // the next rewarded ad, since the current one has been used.
    onMainThread([](AdNetwork& a) {
        a.setRewardState(1);
        a.adMob().cache(ads::kAdMobRewarded);
    });
}

void AdNetwork::unityAdsReady(const std::string&) {}
void AdNetwork::unityAdsDidStart(const std::string&) {}
void AdNetwork::unityAdsDidError(int, const std::string&) {}
void AdNetwork::unityAdsDidClick(const std::string&) {}
void AdNetwork::unityAdsPlacementStateChanged(const std::string&, int, int) {}

void AdNetwork::unityAdsDidFinish(const std::string& placement, ads::UnityAdsFinishState) {
    // Completed, skipped or failed alike: the reward is granted.
    if (placement != ads::kUnityRewardedPlacement) return;
    onMainThread([](AdNetwork& a) { a.setRewardState(1); });
}

// --- Host callbacks ----------------------------------------------------------------------

void rewardAdSuccessCallback() {
    onMainThread([](AdNetwork& a) { a.rewardAdSuccess(); });
}

void rewardAdFailedCallback() {
    // Continues the same attempt at the current rewardAdIndex. The state remains 0 for the waiting
    // screen unless no entry is left.
    onMainThread([](AdNetwork& a) { a.showRewardAdWithSequence(); });
}
