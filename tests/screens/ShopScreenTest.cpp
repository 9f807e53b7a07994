// The shop through the real screens in simulated time: its layout on three
// device shapes, the video popup and the reward with the desktop video
// stand-in ready or unavailable, the touch locks, the back button and key,
// and the handshake with the home and puzzle screens it is pushed over.

#include <string>

#include "ScreenFixture.h"
#include "ads/AdNetwork.h"
#include "ads/DemoAds.h"
#include "app/AppState.h"
#include "app/ScreenMetrics.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "screens/Shop_Screen.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"

namespace screentest {
namespace {

class ShopTest : public ScreenFixture {
  protected:
    // The ad plug-ins started as at the splash screen's hand-over, with
    // AdMob's stand-in ready or not and alone in the reward order.
    void startAds(bool admobReady) {
        engine::Settings::getInstance().set("ads.admob", admobReady ? "ready" : "unavailable");
        AdNetwork* network = AdNetwork::getInstance();
        network->initKestrix();
        network->loadKestrix();
        rewardAdSequence = {"ADMOB"};
    }
    // The shop pushed over the home screen, as the home screen's bar button does.
    Shop_Screen* openShopOverHome() {
        openHome();
        ui::push(ui::kShopScreen);
        step(2);
        return runningScreen<Shop_Screen>();
    }
    static engine::Vec2 at(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    static bool popupShown(const Shop_Screen* shop) {
        return shop->videoPopup && shop->videoPopup.layer()->getPosition() ==
                                       engine::Vec2(GameLayerPositionX, GameLayerPositionY);
    }
    // The video box, then Watch once the popup is in (1.5 s lock).
    void watch(Shop_Screen* shop) {
        tap(at(shop->videoBox));
        advance(1.6);
        ASSERT_TRUE(popupShown(shop));
        tap(at(shop->watchButton));
        advance(0.6);
    }
};

// --- Layout --------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    engine::Size frame;
    const char* header;
    float headerShift;  // how far the header stands below its design place
};

class ShopLayout : public ShopTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ShopLayout, TopElementsMoveDownOnLongDevices) {
    const LayoutCase& c = GetParam();
    app::resetAppState();
    app::computeScreenMetrics(c.frame);
    auto shop = Shop_Screen::create();
    const float ld = LongdeviceScaleYDiff;
    EXPECT_EQ(shop->header->getTextureName(), c.header);
    EXPECT_EQ(shop->header->getPosition(), ui::viewPoint(320, 1076) - engine::Vec2(0, c.headerShift * ld));
    EXPECT_EQ(shop->backButton->getPosition(), ui::viewPoint(63, 1076) - engine::Vec2(0, ld));
    EXPECT_EQ(shop->title->getPosition(), ui::viewPoint(320, 1080) - engine::Vec2(0, ld));
    EXPECT_EQ(shop->balanceBox->getPosition(), ui::viewPoint(535, 1080) - engine::Vec2(0, ld));
    EXPECT_EQ(shop->content->getPosition(), engine::Vec2(GameLayerPositionX, GameLayerPositionY));
    EXPECT_EQ(shop->videoBox->getPosition(), engine::Vec2(320, 810));
}

INSTANTIATE_TEST_SUITE_P(Devices, ShopLayout,
                         ::testing::Values(LayoutCase{"phone16by9", {640, 1136}, "LevelUPScreen.png", 1},
                                           LayoutCase{"longPhone", {1080, 2340}, "LevelUPScreen.png", 1},
                                           LayoutCase{"tablet", {1536, 2048}, "IPADUPSERRN.png", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, LongPhoneReallyShiftsTheTop) {
    app::resetAppState();
    app::computeScreenMetrics({1080, 2340});
    ASSERT_EQ(LongdeviceScaleYDiff, 45.0f);  // the case above is not vacuous
}

// --- The video and its reward ------------------------------------------------------------------

TEST_F(ShopTest, SevenShowsAsZeroSevenThenEightAfterARewardedVideo) {
    startAds(true);
    setInt("hint_unit", 7);
    Shop_Screen* shop = openShopOverHome();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Shop_open);
    EXPECT_EQ(shop->balanceLabel->getString(), "07");
    watch(shop);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_EQ(shop->videoPopup.layer()->getPositionY(), shop->videoPopup.parkedY());
    ASSERT_TRUE(ads::isDemoVideoOpen());
    setInt("isRecievedVideoAd", 5);
    advance(ads::kDemoVideoSeconds + 0.1);
    EXPECT_EQ(shop->balanceLabel->getString(), "8");
    EXPECT_EQ(game::hintBalance(), 8);
    EXPECT_EQ(getInt("isRecievedVideoAd"), 0);
    EXPECT_FALSE(shop->video_poll.isRunning());
    EXPECT_FALSE(issubPopupOpen);
}

struct FailCase {
    const char* name;
    bool admobReady;  // ready: the player closes the video early
    size_t messages;
};

class ShopVideoFails : public ShopTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ShopVideoFails, AFailedVideoChangesNothing) {
    const FailCase& c = GetParam();
    startAds(c.admobReady);
    setInt("hint_unit", 7);
    Shop_Screen* shop = openShopOverHome();
    watch(shop);
    if (c.admobReady) {
        ASSERT_TRUE(ads::isDemoVideoOpen());
        tap(ads::demoVideoCloseButtonPosition());
    }
    step(3);
    EXPECT_FALSE(shop->video_poll.isRunning());
    EXPECT_EQ(shop->balanceLabel->getString(), "07");
    EXPECT_EQ(game::hintBalance(), 7);
    EXPECT_EQ(getInt("isRecievedVideoAd"), 0);
    EXPECT_EQ(backend().messageBoxes().size(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ShopVideoFails,
                         ::testing::Values(FailCase{"closedEarly", true, 0},
                                           FailCase{"noAdToShow", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, LeavingWithAVideoPendingEndsThePollAndCreditsNothingLater) {
    startAds(true);
    // A host network's video, played by the host, that has not reported yet.
    static struct : ads::AdHost {
        bool showApplovinRewardAd() override { return true; }
        bool showStartAppRewardAd() override { return false; }
    } silentHost;
    AdNetwork::getInstance()->setHost(&silentHost);
    setInt("hint_unit", 7);
    Shop_Screen* shop = openShopOverHome();
    rewardAdSequence = {"APPLOVIN"};
    watch(shop);
    ASSERT_TRUE(shop->video_poll.isRunning());
    ASSERT_FALSE(ads::isDemoVideoOpen());
    setInt("isRecievedVideoAd", 5);
    pressBack();
    EXPECT_EQ(getInt("isRecievedVideoAd"), 0);
    step(2);
    EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
    EXPECT_FALSE(Shop_open);
    EXPECT_TRUE(UpdateBool);
    AdNetwork::getInstance()->rewardAdSuccess();  // a reward arriving now
    advance(1.0);
    EXPECT_EQ(game::hintBalance(), 7);
    AdNetwork::getInstance()->setHost(nullptr);
}

// --- Touches, back button and back key -----------------------------------------------------------

TEST_F(ShopTest, PressesLockTouchesForTheirTime) {
    setInt("hint_unit", 7);
    Shop_Screen* shop = openShopOverHome();
    tap(at(shop->videoBox));
    EXPECT_FALSE(shop->touchEnabled());
    EXPECT_TRUE(issubPopupOpen);
    advance(0.1);
    EXPECT_NEAR(shop->videoBox->getScaleX(), 0.9f, 1e-3);  // the pulse
    advance(1.3);
    tap(at(shop->closeButton));  // 1.4 s: still locked
    EXPECT_TRUE(issubPopupOpen);
    advance(0.2);
    tap(at(shop->closeButton));
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_FALSE(shop->touchEnabled());
    advance(0.7);
    tap(at(shop->backButton));  // 0.7 s after the close: still locked
    advance(0.5);
    EXPECT_EQ(runningScreen<Shop_Screen>(), shop);
    EXPECT_EQ(shop->videoPopup.layer()->getPositionY(), shop->videoPopup.parkedY());
    // While the popup is open the back button and the box do nothing.
    tap(at(shop->videoBox));
    advance(1.6);
    ASSERT_TRUE(issubPopupOpen);
    tap(at(shop->backButton));
    advance(1.0);
    EXPECT_EQ(runningScreen<Shop_Screen>(), shop);
}

TEST_F(ShopTest, TheBackKeyClosesThePopupFirstThenLeaves) {
    Shop_Screen* shop = openShopOverHome();
    tap(at(shop->videoBox));
    advance(0.6);
    pressBack();
    advance(0.6);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_EQ(shop->videoPopup.layer()->getPositionY(), shop->videoPopup.parkedY());
    EXPECT_EQ(runningScreen<Shop_Screen>(), shop);
    pressBack();
    pressBack();  // a second press in the same frame pops nothing more
    step(2);
    EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
    EXPECT_FALSE(Shop_open);
    EXPECT_TRUE(UpdateBool);
}

TEST_F(ShopTest, TheBackButtonPulsesThenReturnsHome) {
    Shop_Screen* shop = openShopOverHome();
    tap(at(shop->backButton));
    advance(0.2);
    EXPECT_EQ(runningScreen<Shop_Screen>(), shop);
    pressBack();  // during the pulse: still one pop
    advance(0.3);
    Main_Screen* home = runningScreen<Main_Screen>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(Shop_open);
    EXPECT_TRUE(UpdateBool);
    // The home screen takes touches again.
    advance(1.1);
    tapNode(home->barButton(8));
    advance(0.4);
    EXPECT_TRUE(issubPopupOpen);
}

// --- The screens underneath -----------------------------------------------------------------------

TEST_F(ShopTest, PushedFromHomeTheHomeIgnoresTouchesUntilItComesBack) {
    Main_Screen* home = openHome();
    tapNode(home->barButton(6));
    EXPECT_TRUE(home->tapLocked());
    step(2);
    Shop_Screen* shop = runningScreen<Shop_Screen>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Shop_open);
    // Where the home screen's daily and play buttons are: nothing below reacts.
    advance(1.1);
    tapNode(home->barButton(8));
    tapNode(home->playButton());
    advance(1.0);
    EXPECT_EQ(runningScreen<Shop_Screen>(), shop);
    EXPECT_EQ(home->popupCode(), 0);
    pressBack();
    step(2);
    EXPECT_EQ(runningScreen<Main_Screen>(), home);
}

TEST_F(ShopTest, PushedFromAPuzzleTheHintCounterRefreshesWhenItComesBack) {
    startAds(true);
    setInt("hint_unit", 7);
    engine::KeyValueStore::getInstance().setBoolForKey("Fist_time_User", true);
    setInt("level_info_1", 1);
    lavel_int = sub_level_int = Sub_level_sub_int = 1;
    show(play_area::createScene());
    advance(3.0);
    play_area* puzzle = runningScreen<play_area>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->hud.hintCounter->getString(), "(07)");
    const int attempts = puzzle->board.attempt_count;
    for (const auto& bar : puzzle::kBarButtons)
        if (bar.number == 4) tap(ui::viewPoint(bar.x, bar.y));
    step(2);
    Shop_Screen* shop = runningScreen<Shop_Screen>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Shop_open);
    watch(shop);
    advance(ads::kDemoVideoSeconds + 0.1);
    ASSERT_EQ(shop->balanceLabel->getString(), "8");
    // A touch on the grid's place while the shop is open reaches nothing below.
    advance(1.0);
    tap(ui::viewPoint(320, 600));
    EXPECT_EQ(puzzle->board.attempt_count, attempts);
    EXPECT_EQ(puzzle->board.firstCell, 0);
    tap(at(shop->backButton));
    advance(0.4);
    ASSERT_EQ(runningScreen<play_area>(), puzzle);
    // The puzzle screen was paused under the shop; its poll (first run 0.5 s
    // after the Shop press) picks the change up once it runs again.
    advance(0.6);
    EXPECT_EQ(puzzle->hud.hintCounter->getString(), "(08)");
    EXPECT_FALSE(UpdateBool);
    EXPECT_FALSE(puzzle->isScheduled("UpdateHintLabal"));
}

}  // namespace
}  // namespace screentest
