// The desktop stand-ins: the demo video overlay played through touches and
// simulated time, each network's readiness setting, and what the overlay
// does to the screen under it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdsFixture.h"
#include "ads/DemoAds.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace {

// Puts a listening scene under the overlay, so a test can check the attempt's outcome and the
// touches that leak through together. Call start() first, then play with advance() or
// closeEarly(). state() reads 0 while the attempt is open, 1 once it is rewarded and 2 when it
// ended without a reward.
class DemoVideo : public adstest::AdsFixture {
  protected:
    void SetUp() override {
        AdsFixture::SetUp();
        scene_ = engine::Scene::create();
        // The lambda holds its own copy of the shared pointer instead of this, so the counter
        // stays alive as long as the scene keeps the listener.
        auto touches = touchesBelow_;
        auto l = std::make_shared<engine::TouchListener>();
        l->onTouchBegan = [touches](const engine::Touch&) {
            ++*touches;
            return true;
        };
        scene_->addTouchListener(l);
        show(scene_);
    }
    void start(const std::vector<std::pair<const char*, const char*>>& readiness,
               std::vector<std::string> order) {
        // Settings go in before AdNetwork is asked for, and the order is assigned after the step
        // that handles the configuration's failure, so that handling cannot replace the order
        // under test.
        for (const auto& [key, value] : readiness) settings().set(key, value);
        AdNetwork* a = AdNetwork::getInstance();
        step();  // the configuration's failure (no server)
        a->initKestrix();
        a->loadKestrix();
        rewardAdSequence = std::move(order);
        a->showRewardAd();
        step();
    }
    int state() { return AdNetwork::getInstance()->rewardAdState; }
    void closeEarly() {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(ads::isDemoVideoOpen());
        tap(ads::demoVideoCloseButtonPosition());
        step(2);  // the plug-in's events reach AdNetwork at the next frame
    }
    std::string countdown() {
        // Looks two levels down: the overlay by its name, then its first label that starts with
        // "Reward in" (rfind at position 0 tests the start alone). An empty result also covers a
        // closed overlay.
        for (const auto& child : scene_->getChildren())
            if (child->getName() == ads::kDemoVideoName)
                for (const auto& c : child->getChildren())
                    if (auto* label = dynamic_cast<engine::Label*>(c.get());
                        label && label->getString().rfind("Reward in", 0) == 0)
                        return label->getString();
        return "";
    }

    std::shared_ptr<engine::Scene> scene_;
    std::shared_ptr<int> touchesBelow_ = std::make_shared<int>(0);
};

enum class Play { CloseAt2s, WatchToTheEnd };

struct StandInCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> readiness;
    std::vector<std::string> order;
    Play play;
    int state;
    bool message;
};

class StandIns : public DemoVideo, public ::testing::WithParamInterface<StandInCase> {};

// Both ways share the first two seconds, in which the countdown goes from 5 to 3. Watching then
// adds 2.9 s, which makes 4.9 s and no reward yet, and the last 0.1 s completes the five.
TEST_P(StandIns, ClosingEarlyOrWatchingToTheEndGiveTheNetworksOutcome) {
    const StandInCase& c = GetParam();
    start(c.readiness, c.order);
    ASSERT_TRUE(ads::isDemoVideoOpen());
    EXPECT_EQ(countdown(), "Reward in 5 s");
    advance(2.0);
    EXPECT_EQ(countdown(), "Reward in 3 s");
    EXPECT_EQ(state(), 0);
    if (c.play == Play::CloseAt2s) {
        closeEarly();
    } else {
        advance(2.9);
        EXPECT_EQ(state(), 0) << "rewarded before the five seconds were up";
        advance(0.1);
        step();
    }
    EXPECT_FALSE(ads::isDemoVideoOpen());
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(backend().messageBoxes().size(), c.message ? 1u : 0u);
    // Only a lost attempt writes the key; after a reward it is still unset and the default -1
    // comes back.
    EXPECT_EQ(store().getIntegerForKey("isRecievedVideoAd", -1), c.state == 2 ? 2 : -1);
    EXPECT_EQ(*touchesBelow_, 0) << "the screen under the video heard a touch";
}

// The same early close ends differently by network. AdMob gives 2 without a message, so the walk
// did not go on to Unity; Unity still rewards; AppLovin counts as a failure, so StartApp is tried,
// declines, and the message appears.
INSTANTIATE_TEST_SUITE_P(
    Networks, StandIns,
    ::testing::Values(StandInCase{"admobClosedEarly", {}, {"ADMOB", "UNITY"}, Play::CloseAt2s, 2, false},
                      StandInCase{"admobWatched", {}, {"ADMOB"}, Play::WatchToTheEnd, 1, false},
                      StandInCase{"unitySkipped",
                                  {{"ads.admob", "unavailable"}, {"ads.unity", "ready"}},
                                  {"ADMOB", "UNITY"},
                                  Play::CloseAt2s,
                                  1,
                                  false},
                      StandInCase{
                          "unityWatched", {{"ads.unity", "ready"}}, {"UNITY"}, Play::WatchToTheEnd, 1, false},
                      StandInCase{"applovinClosedEarlyFailsOverToNothing",
                                  {{"ads.applovin", "ready"}},
                                  {"APPLOVIN", "STARTAPP"},
                                  Play::CloseAt2s,
                                  2,
                                  true},
                      StandInCase{"startappWatched",
                                  {{"ads.startapp", "ready"}},
                                  {"APPLOVIN", "STARTAPP"},
                                  Play::WatchToTheEnd,
                                  1,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// "maybe" does not count as ready, and AppLovin and StartApp decline when they have no setting, so
// all four are passed over.
TEST_F(DemoVideo, UnavailableStandInsFailAtOnceWithoutAVideo) {
    start({{"ads.admob", "unavailable"}, {"ads.unity", "maybe"}}, {"ADMOB", "UNITY", "APPLOVIN", "STARTAPP"});
    EXPECT_FALSE(ads::isDemoVideoOpen());
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(backend().messageBoxes().size(), 1u);
}

TEST_F(DemoVideo, AClosedEarlyAppLovinVideoMovesOnToTheNextNetwork) {
    start({{"ads.applovin", "ready"}}, {"APPLOVIN", "ADMOB"});
    closeEarly();
    EXPECT_TRUE(ads::isDemoVideoOpen()) << "AdMob's video should follow";
    advance(5.0);
    step();
    EXPECT_EQ(state(), 1);
}

// Replacing the scene takes the overlay's parent away in mid-play; the attempt must then end as 2
// instead of staying at 0.
TEST_F(DemoVideo, TheScreenGoingAwayEndsTheVideoWithoutReward) {
    start({}, {"ADMOB"});
    show(engine::Scene::create());
    step(2);
    EXPECT_EQ(state(), 2);
    EXPECT_FALSE(ads::isDemoVideoOpen());
}

TEST_F(DemoVideo, TheOverlayShowsThePictureTitleAndCloseButton) {
    start({}, {"ADMOB"});
    bool picture = false, title = false;
    for (const auto& child : scene_->getChildren()) {
        if (child->getName() != ads::kDemoVideoName) continue;
        for (const auto& c : child->getChildren()) {
            const std::string d = c->describe();
            picture = picture || d.find("demo_video_frame.png") != std::string::npos;
            if (auto* label = dynamic_cast<engine::Label*>(c.get()))
                title = title || label->getString() == "Sponsored video (demo)";
        }
    }
    EXPECT_TRUE(picture);
    EXPECT_TRUE(title);
    // A tap beside the close button does not close it.
    tap({320, 568});
    // The same two frames that closeEarly() allows, so a tap accepted by mistake would have shown
    // its effect by now.
    step(2);
    EXPECT_TRUE(ads::isDemoVideoOpen());
    EXPECT_EQ(state(), 0);
}

}  // namespace
