// The rewarded-video mediation over scriptable plug-ins: the walk along the
// reward order, the outcome events (also from other threads), the failure
// message, and the start-up calls.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "FakeAds.h"

using adstest::Journal;

namespace {

// Runs a real AdNetwork between fake plug-ins and a fake host. The plug-ins are handed over to
// AdNetwork, so adMob and unity_ only point at them and must not be used once the network is
// reset; the host and the journal belong to the fixture.
class Mediation : public adstest::AdsFixture {
  protected:
    void SetUp() override {
        AdsFixture::SetUp();
        auto admob = std::make_unique<adstest::FakeAdMob>(journal);
        auto unity = std::make_unique<adstest::FakeUnityAds>(journal);
        // The raw pointers are taken before the moves below, which leave both unique_ptrs empty.
        adMob = admob.get();
        unity_ = unity.get();
        AdNetwork* a = network();
        a->setAdMob(std::move(admob));
        a->setUnityAds(std::move(unity));
        a->setPushNotifications(std::make_unique<adstest::FakePush>(journal));
        a->setHost(&host);
        step();  // the configuration's failure (no server) is handled
        // Registers AdNetwork as the listener of both fakes, without which no test could raise an
        // event. The calls this makes are then cleared, so each test starts with an empty journal.
        a->loadKestrix();
        journal->clear();
    }
    void TearDown() override {
        // The host is a member of this fixture, so AdNetwork must let go of it before the fixture
        // is destroyed. A test may already have reset the network, and getInstance() would create
        // a new one just to be taken down.
        if (AdNetwork* a = ads::existingAdNetwork()) a->setHost(nullptr);
        AdsFixture::TearDown();
    }
    AdNetwork* network() { return AdNetwork::getInstance(); }
    int state() { return network()->rewardAdState; }
    size_t messageBoxes() const { return const_cast<Mediation*>(this)->backend().messageBoxes().size(); }
    // Hands out the calls since the last take and empties the list, so that checks in a row each
    // see their own calls only.
    Journal takeJournal() {
        Journal j = *journal;
        journal->clear();
        return j;
    }
    // Raises a plug-in event on a thread of its own, as an SDK may.
    static void fromAnotherThread(const std::function<void()>& raise) {
        // Joining at once means that the event has been raised in full on return, so a test can
        // compare the state before and after step() without a race.
        std::thread t(raise);
        t.join();
    }

    // Must stay declared above host, whose initialiser copies this pointer: members are built in
    // the order of their declaration.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    adstest::FakeHost host{journal};
    adstest::FakeAdMob* adMob = nullptr;
    adstest::FakeUnityAds* unity_ = nullptr;
};

// One attempt over a reward order, with the networks' readiness set.
struct WalkCase {
    const char* name;
    std::vector<std::string> order;
    bool admob, unity, applovin, startapp;
    Journal calls;   // what the attempt asked of the networks
    int state;       // the state right after showRewardAd()
    // Counts the entries used up, so it stands one past the network that showed: 2 when the second
    // of two does.
    uint64_t index;  // rewardAdIndex then
    bool message;    // the failure message box was shown
};

class Walk : public Mediation, public ::testing::WithParamInterface<WalkCase> {};

// There is no step() between showRewardAd() and the checks, so the walk, its message and the
// stored key must all be finished when the call returns.
TEST_P(Walk, TriesTheNetworksInOrderUntilOneShows) {
    const WalkCase& c = GetParam();
    rewardAdSequence = c.order;
    adMob->available = c.admob;
    unity_->ready = c.unity;
    host.applovin = c.applovin;
    host.startapp = c.startapp;
    network()->showRewardAd();
    EXPECT_EQ(takeJournal(), c.calls);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(network()->rewardAdIndex, c.index);
    // An ASSERT, because the lines below read element 0 of the list.
    ASSERT_EQ(messageBoxes(), c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(backend().messageBoxes()[0].first, "No Ads To Display");
        EXPECT_EQ(backend().messageBoxes()[0].second, "Please Try After Sometime");
    }
    // A failed attempt leaves 2 in the key the daily puzzle waits on.
    EXPECT_EQ(store().getIntegerForKey("isRecievedVideoAd", -1), c.state == 2 ? 2 : -1);
}

// After the order come the flags for AdMob, Unity, AppLovin and StartApp, then the calls, state,
// index and message. In the first row Unity declines and AdMob shows, which leaves state 0 and
// index 2. An AdMob with nothing to show is asked to cache before the walk moves on, while the
// other networks are only asked. An empty order fails at index 0 even with all four networks
// ready.
INSTANTIATE_TEST_SUITE_P(
    Orders, Walk,
    ::testing::Values(
        WalkCase{"unitySkippedAdmobShows",
                 {"UNITY", "ADMOB"},
                 true,
                 false,
                 false,
                 false,
                 {"unity.isReady rewardedVideo", "admob.isAvailable rewarded", "admob.show rewarded"},
                 0,
                 2,
                 false},
        WalkCase{"admobAloneUnavailableLoadsThenFails",
                 {"ADMOB"},
                 false,
                 false,
                 false,
                 false,
                 {"admob.isAvailable rewarded", "admob.cache rewarded"},
                 2,
                 1,
                 true},
        WalkCase{"emptyOrderFailsAtOnce", {}, true, true, true, true, {}, 2, 0, true},
        WalkCase{"hostNetworksAreAskedInTurn",
                 {"APPLOVIN", "STARTAPP"},
                 false,
                 false,
                 false,
                 true,
                 {"host.showApplovinRewardAd", "host.showStartAppRewardAd"},
                 0,
                 2,
                 false},
        WalkCase{"everyNetworkDeclines",
                 {"ADMOB", "UNITY", "APPLOVIN", "STARTAPP"},
                 false,
                 false,
                 false,
                 false,
                 {"admob.isAvailable rewarded", "admob.cache rewarded", "unity.isReady rewardedVideo",
                  "host.showApplovinRewardAd", "host.showStartAppRewardAd"},
                 2,
                 4,
                 true},
        // Names are exact: an unknown name (or a lower-case one) is passed over
        // like a network that declines, instead of leaving the screen waiting.
        WalkCase{"unknownNamesArePassedOver",
                 {"ad_name Not Set", "", "admob", "UNITY"},
                 false,
                 true,
                 false,
                 false,
                 {"unity.isReady rewardedVideo", "unity.show rewardedVideo"},
                 0,
                 4,
                 false},
        WalkCase{"onlyUnknownNamesFail", {"ad_name Not Set"}, true, true, true, true, {}, 2, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk treats an unknown name just like a network that declines, so this log line is what
// tells a misspelt configuration from a lack of ads.
TEST_F(Mediation, AnUnknownNameIsLogged) {
    rewardAdSequence = {"ad_name Not Set"};
    network()->showRewardAd();
    EXPECT_TRUE(logged("Reward ad: \"ad_name Not Set\" is no ad network; the next one is tried"));
}

// The events that end an attempt, each raised from another thread.
struct OutcomeCase {
    const char* name;
    std::vector<std::string> order;
    // Takes the base class because Outcomes can only be declared after this struct, which is its
    // parameter type. The lambdas cast back to Outcomes.
    std::function<void(Mediation&)> raise;
    int state;
    Journal callsAfter;  // what the events asked of the networks
};

// The fakes are protected members of Mediation, out of reach for the lambdas in the table below;
// these accessors open them.
class Outcomes : public Mediation, public ::testing::WithParamInterface<OutcomeCase> {
  public:
    adstest::FakeAdMob* admob() { return adMob; }
    adstest::FakeUnityAds* unityAds() { return unity_; }
};

// Checks the hand-over between threads: raising an event leaves the state at 0, and the following
// step() applies it. Both fakes are ready, so the first name in the order is the one that shows.
TEST_P(Outcomes, SetTheStateOnTheMainThreadAtTheNextFrame) {
    const OutcomeCase& c = GetParam();
    rewardAdSequence = c.order;
    adMob->available = true;
    unity_->ready = true;
    network()->showRewardAd();
    // Drops the calls of the walk itself, so that callsAfter is compared with what the events
    // caused alone.
    takeJournal();
    ASSERT_EQ(state(), 0);
    fromAnotherThread([&] { c.raise(*this); });
    EXPECT_EQ(state(), 0) << "an event took effect off the main thread's frame";
    step();
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(takeJournal(), c.callsAfter);
    // The message belongs to a walk that ran out of networks; even the early close that ends as 2
    // shows none.
    EXPECT_EQ(messageBoxes(), 0u);
}

// Dismissing the rewarded ad makes AdMob load the next one, hence the cache call, and without a
// reward before it the attempt ends as 2. A Unity finish pays even when the state is Skipped or
// Error, provided that the placement is the rewarded one.
INSTANTIATE_TEST_SUITE_P(
    Events, Outcomes,
    ::testing::Values(
        OutcomeCase{"admobRewardThenDismissal",
                    {"ADMOB"},
                    [](Mediation& m) {
                        auto& o = static_cast<Outcomes&>(m);
                        o.admob()->listener->reward("rewarded", "coins", 1);
                        o.admob()->listener->adViewWillDismissScreen("rewarded");
                        // All three events wait for the same frame and apply in the order raised.
                        // The reward sets 1, the dismissals do not turn it into 2, and the two of
                        // them lead to a single cache call.
                        o.admob()->listener->adViewDidDismissScreen("rewarded");
                    },
                    1,
                    {"admob.cache rewarded"}},
        OutcomeCase{"admobClosedEarly",
                    {"ADMOB", "UNITY"},
                    [](Mediation& m) {
                        static_cast<Outcomes&>(m).admob()->listener->adViewDidDismissScreen("rewarded");
                    },
                    2,
                    {"admob.cache rewarded"}},  // no message and Unity is not tried
        OutcomeCase{"admobOtherAdDismissedChangesNothing",
                    {"ADMOB"},
                    [](Mediation& m) {
                        static_cast<Outcomes&>(m).admob()->listener->adViewWillDismissScreen("home");
                    },
                    0,
                    {}},
        OutcomeCase{"unitySkippedStillRewards",
                    {"UNITY"},
                    [](Mediation& m) {
                        static_cast<Outcomes&>(m).unityAds()->listener->unityAdsDidFinish(
                            "rewardedVideo", ads::UnityAdsFinishState::Skipped);
                    },
                    1,
                    {}},
        OutcomeCase{"unityErrorStillRewards",
                    {"UNITY"},
                    [](Mediation& m) {
                        static_cast<Outcomes&>(m).unityAds()->listener->unityAdsDidFinish(
                            "rewardedVideo", ads::UnityAdsFinishState::Error);
                    },
                    1,
                    {}},
        OutcomeCase{"otherEventsChangeNothing",
                    {"UNITY"},
                    [](Mediation& m) {
                        auto& o = static_cast<Outcomes&>(m);
                        o.unityAds()->listener->unityAdsReady("rewardedVideo");
                        o.unityAds()->listener->unityAdsDidStart("rewardedVideo");
                        o.unityAds()->listener->unityAdsDidError(3, "x");
                        o.unityAds()->listener->unityAdsDidClick("rewardedVideo");
                        o.unityAds()->listener->unityAdsPlacementStateChanged("rewardedVideo", 0, 1);
                        // A completed video of another placement must not pay the reward.
                        o.unityAds()->listener->unityAdsDidFinish("other",
                                                                  ads::UnityAdsFinishState::Completed);
                        o.admob()->listener->adViewDidReceiveAd("rewarded");
                        o.admob()->listener->adViewDidFailToReceiveAdWithError("rewarded", "no fill");
                        o.admob()->listener->adViewWillPresentScreen("rewarded");
                        o.admob()->listener->adViewWillLeaveApplication("rewarded");
                    },
                    0,
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The host networks report through two plain functions instead of a listener. A failure resumes
// the walk at the entry after the current one and a success ends the attempt, so Unity, last in
// the order, is never asked.
TEST_F(Mediation, HostCallbacksRewardOrMoveToTheNextNetwork) {
    rewardAdSequence = {"APPLOVIN", "STARTAPP", "UNITY"};
    host.applovin = true;
    host.startapp = true;
    network()->showRewardAd();
    EXPECT_EQ(takeJournal(), Journal{"host.showApplovinRewardAd"});
    fromAnotherThread(rewardAdFailedCallback);  // AppLovin did not show: StartApp next
    // So far the failure is only posted; the next network is asked during step(), on the main
    // thread.
    EXPECT_TRUE(journal->empty());
    step();
    EXPECT_EQ(takeJournal(), Journal{"host.showStartAppRewardAd"});
    EXPECT_EQ(state(), 0);
    fromAnotherThread(rewardAdSuccessCallback);
    step();
    EXPECT_EQ(state(), 1);

    // A failure callback on the last network fails the attempt with the message.
    rewardAdSequence = {"APPLOVIN"};
    network()->showRewardAd();
    rewardAdFailedCallback();
    step();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(messageBoxes(), 1u);
    // A late success of the same attempt still wins: events apply in order.
    rewardAdSuccessCallback();
    step();
    EXPECT_EQ(state(), 1);
}

// Unity declines, so AdMob shows and the index is 2. The second attempt starts from the front
// again and arrives at 2 once more; had it carried on from there, it would have found the order
// used up. A reward does not say which attempt it belongs to, so the first video's reward settles
// the second attempt.
TEST_F(Mediation, ASecondAttemptRestartsWhileALateEventOfTheFirstStillCounts) {
    rewardAdSequence = {"UNITY", "ADMOB"};
    adMob->available = true;
    network()->showRewardAd();
    EXPECT_EQ(network()->rewardAdIndex, 2u);
    network()->showRewardAd();  // the first video is still open
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(network()->rewardAdIndex, 2u);
    adMob->listener->reward("rewarded", "coins", 1);  // the first video's reward
    step();
    EXPECT_EQ(state(), 1);
    // The state stays until the next attempt.
    step(5);
    EXPECT_EQ(state(), 1);
    // Only a new attempt puts the state back to 0.
    network()->showRewardAd();
    EXPECT_EQ(state(), 0);
}

// Here the dismissal comes a frame after the reward, while the table above has both in one frame.
// The key that is still unset shows that the dismissal was not taken for a failure.
TEST_F(Mediation, ADismissalAfterTheRewardChangesNothing) {
    rewardAdSequence = {"ADMOB"};
    adMob->available = true;
    network()->showRewardAd();
    adMob->listener->reward("rewarded", "coins", 1);
    step();
    adMob->listener->adViewDidDismissScreen("rewarded");
    step();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(store().getIntegerForKey("isRecievedVideoAd", -1), -1);
}

// The event is raised while AdNetwork exists and runs after it is gone. The final check matters
// because a handler that went through getInstance() would bring a new network to life.
TEST_F(Mediation, EventsAfterTheNetworkIsGoneAreDropped) {
    rewardAdSequence = {"ADMOB"};
    adMob->available = true;
    network()->showRewardAd();
    ads::AdMobListener* listener = adMob->listener;
    listener->reward("rewarded", "coins", 1);
    ads::resetAdNetwork();
    step();  // the posted event finds no AdNetwork and is dropped
    EXPECT_EQ(ads::existingAdNetwork(), nullptr);
}

// SetUp() has already loaded once and cleared the journal, so this second loadKestrix() must
// register the listeners and cache all over again. The listeners come before the first cache call,
// so no answer to it can be lost.
TEST_F(Mediation, StartUpInitialisesThenLoadsInOrder) {
    network()->initKestrix();
    EXPECT_EQ(takeJournal(), (Journal{"admob.init", "unity.init", "push.init"}));
    network()->loadKestrix();
    EXPECT_EQ(takeJournal(), (Journal{"admob.listener", "unity.listener", "admob.cache gameover",
                                      "admob.cache home", "admob.cache rewarded"}));
    EXPECT_EQ(adMob->listener, network());
    EXPECT_EQ(unity_->listener, network());
}

}  // namespace
