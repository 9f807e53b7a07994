// The splash screen's hand-over and the two roles of the loading screen.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "app/Loading_Screen.h"
#include "app/SplashScreen.h"
#include "engine/ProgressBar.h"
#include "game/Globals.h"
#include "puzzle/play_area.h"
#include "screens/level_Screen.h"

namespace screentest {
namespace {

// The tests run both screens against the clock, checking just before and just after the moment
// each should end. barOf finds the splash screen's progress bar, while the loading tests set
// AdWhichDisplay first, since it decides where that screen leads. The director's scene count then
// tells a return to the scene below from a replacement.
engine::ProgressBar* barOf(engine::Node* screen) {
    for (const auto& child : screen->getChildren())
        if (auto* bar = dynamic_cast<engine::ProgressBar*>(child.get())) return bar;
    return nullptr;
}

class SplashLoading : public ScreenFixture {};

TEST_F(SplashLoading, SplashHandsOverToHomeAfterThePluginCalls) {
    show(SplashScreen::createScene());
    auto* splash = runningScreen<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    auto* bar = barOf(splash);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTextureName(), "Loading_Progress.png");
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0.0f, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1.0f, 0.0f));

    advance(1.5);
    // Half of a three-second fill has passed, hence 50 percent.
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 1.0f);
    // Touches and the back key change nothing.
    tap({320, 568});
    pressBack();
    // About 3.05 s in, the bar is full but no service has been called yet; the next 0.1 s brings
    // the hand-over.
    advance(1.55);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    EXPECT_EQ(runningScreen<SplashScreen>(), splash);
    EXPECT_TRUE(services->calls.empty());

    advance(0.1);
    EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
    // Stops the test before the two indexed reads if fewer calls were made; further calls are
    // allowed.
    ASSERT_GE(services->calls.size(), 2u);
    EXPECT_EQ(services->calls[0], "init");
    EXPECT_EQ(services->calls[1], "setListener");
}

TEST_F(SplashLoading, PushedLoadingScreenReturnsToTheSamePuzzleScreen) {
    lavel_int = 1;
    sub_level_int = 1;
    Sub_level_sub_int = 5;
    // The scene pointer is kept to prove that this very scene comes back, not a new one of the
    // same type.
    engine::Scene* puzzle = show(play_area::createScene());
    advance(1.0);

    AdWhichDisplay = 2;
    director().pushScene(Loading_Screen::createScene());
    step();
    ASSERT_NE(runningScreen<Loading_Screen>(), nullptr);
    EXPECT_EQ(director().getSceneCount(), 2u);

    advance(2.9);
    EXPECT_NE(runningScreen<Loading_Screen>(), nullptr);
    advance(0.2);
    EXPECT_EQ(director().getRunningScene(), puzzle);
    EXPECT_EQ(director().getSceneCount(), 1u);
}

TEST_F(SplashLoading, LoadingScreenWithOneEndsOnThePackageScreen) {
    AdWhichDisplay = 1;
    // Package 3 is the one whose title must read "Hard" at the end.
    lavel_int = 3;
    show(Loading_Screen::createScene());
    advance(2.9);
    EXPECT_NE(runningScreen<Loading_Screen>(), nullptr);
    advance(0.2);
    // The package screen of the current package, without a fade.
    auto* package = runningScreen<level_Screen>();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->title()->getString(), "Hard");
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getSceneCount(), 1u);
}

}  // namespace
}  // namespace screentest
