// The screen kit's conventions, each on a small screen of its own: the
// button press and the touch lock, the touch listener, the parked popup, the
// paged help, the reward poll and the navigator.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/KeyValueStore.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "program/Screens.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"
#include "ui/PagedHelp.h"
#include "ui/Popup.h"
#include "ui/RewardPoll.h"

namespace {

using engine::Vec2;

// A screen layer alone in its scene, with the kit's lock.
class KitScreen : public engine::Layer {
  public:
    // The scene owns the layer through the shared pointer made here; the tests keep only a raw
    // pointer to it.
    static std::shared_ptr<KitScreen> create() { return std::make_shared<KitScreen>(); }
    // Both helpers are handed the layer they live in. The Layer base is built before these
    // members, so `*this` is already a usable layer when they receive it.
    ui::TouchLock lock{*this, "touch_true"};
    ui::RewardPoll poll{*this, "checkIsAdLoad"};
};

// Each test gets a fresh KitScreen as the child of a shown scene. The engine is set up before the
// scene is made and torn down last, so both overrides call the base at the outer end.
class KitTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The popup test writes the global layer position and background scale, so the metrics are
        // reset before and after each test. A test that counts on x being 0, such as the replaced
        // slide, would otherwise depend on the order of the tests.
        ui::resetScreenMetrics();
        auto scene = engine::Scene::create();
        // `screen` borrows from the scene and stays valid only while the scene keeps this child.
        screen = scene->addChild(KitScreen::create());
        show(scene);
    }
    void TearDown() override {
        ui::resetScreenMetrics();
        EngineFixture::TearDown();
    }
    // A plain 40 x 40 node, centred at `at`, standing for a button.
    engine::Node* addButton(engine::Node& parent, Vec2 at) {
        auto* button = parent.addChild(engine::Node::create());
        button->setContentSize({40, 40});
        // With the anchor in the middle, the box reaches 20 units to each side of `at`.
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(at);
        return button;
    }
    KitScreen* screen = nullptr;
};

// --- Press and lock ---------------------------------------------------------------------

TEST_F(KitTest, ATapPressesOnlyAnEnabledVisibleButtonUnderTheFingerWithTheLockFree) {
    // The button sits at (100, 100) in a panel moved to (200, 50) and scaled 2:
    // its box is (160..240, 110..190) in world space.
    auto* panel = screen->addChild(engine::Layer::create());
    // A point in the panel is doubled and then shifted, so the button's (0, 50) lands at (200 + 0
    // * 2, 50 + 50 * 2) = (200, 150). Its 40 x 40 box becomes 80 x 80 around that point.
    panel->setPosition(200, 50);
    panel->setScale(2.0f);
    engine::Node* button = addButton(*panel, {0, 50});
    // `outside` lies in the button's box as its own numbers read, unconverted.
    const Vec2 inside(200, 150), outside(0, 50), edge(240, 190);
    struct Case {
        const char* what;
        Vec2 point;
        bool lockHeld;
        uint8_t opacity;
        bool visible;
        // When set, a button greyed to opacity 150 refuses the tap; when not, opacity plays no
        // part and only visibility, position and the lock decide.
        bool needsEnabled;
        bool pressed;
    };
    const Case cases[] = {
        {"inside, in the button's own space", inside, false, 255, true, true, true},
        {"on the box's edge", edge, false, 255, true, true, true},
        {"outside (inside the unconverted box)", outside, false, 255, true, false, false},
        {"lock held", inside, true, 255, true, false, false},
        {"disabled (150) where enabled is needed", inside, false, 150, true, true, false},
        {"disabled (150) where it is not", inside, false, 150, true, false, true},
        {"hidden", inside, false, 255, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lock outlives a row, so the one that takes it would make the rows after it fail
        // without this release.
        screen->lock.release();
        if (c.lockHeld) screen->lock.take();
        button->setOpacity(c.opacity);
        button->setVisible(c.visible);
        EXPECT_EQ(ui::tapped(screen->lock, button, c.point, c.needsEnabled), c.pressed);
    }
    EXPECT_FALSE(ui::tapped(screen->lock, nullptr, inside));
    // The temporary node lives until the end of the full expression, so the raw pointer is good
    // for the length of the call.
    EXPECT_FALSE(ui::hits(engine::Node::create().get(), inside));  // no parent: never hit
}

TEST_F(KitTest, AScreenHearsTheFirstOrTheLastTouchOfAnEventAsOnePoint) {
    // Each phase's handler, when given, notes the x of the point it was handed.
    std::vector<std::string> heard;
    // The returned handler outlives this call, so it copies the `phase` pointer, which points to a
    // literal, and refers only to `heard`, which lasts for the whole test. The cast to int makes
    // the note read "down 100" and not "down 100.000000".
    auto note = [&](const char* phase) {
        return [&heard, phase](Vec2 p) { heard.push_back(phase + std::to_string(static_cast<int>(p.x))); };
    };
    struct Case {
        ui::EventTouch which;
        bool withCancelled;
        std::vector<std::string> heard;
    };
    // The three touches lie at x 100, 200 and 300, so First must report 100 and Last 300, and 200
    // must never show up. In the third row no cancel handler is given, and the cancelled phase
    // then passes without a note or a crash.
    const Case cases[] = {
        {ui::EventTouch::First, true, {"down 100", "up 100", "down 100", "cancel 100"}},
        {ui::EventTouch::Last, true, {"down 300", "up 300", "down 300", "cancel 300"}},
        {ui::EventTouch::Last, false, {"down 300", "up 300", "down 300"}},
    };
    std::vector<engine::Touch> event(3);
    for (size_t i = 0; i < event.size(); ++i) {
        event[i].id = static_cast<int>(i) + 1;
        event[i].location = {100.0f * static_cast<float>(i + 1), 500.0f};
    }
    for (const Case& c : cases) {
        auto* layer = screen->addChild(engine::Layer::create());
        ui::TouchPoints points{.began = note("down "), .ended = note("up ")};
        if (c.withCancelled) points.cancelled = note("cancel ");
        ui::listenForTouches(*layer, c.which, std::move(points));
        heard.clear();
        // Began comes twice because a touch finishes either by ending or by being cancelled, and
        // each finish gets a start of its own.
        for (engine::TouchPhase phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended,
                                         engine::TouchPhase::Began, engine::TouchPhase::Cancelled})
            director().dispatchTouches(phase, event);
        EXPECT_EQ(heard, c.heard);
        // Without this, the earlier row's layer would still be listening and add its own notes to
        // `heard` in the next row.
        layer->removeFromParent();
    }
}

// The press squeezes x to 0.9 by 0.1 s, then y by 0.2 s while x recovers, and is back at full size
// by 0.3 s. The delayed action runs near 0.5 s and the lock opens near 0.8 s, so the action runs
// while other taps are still held off.
TEST_F(KitTest, APressAnimatesLocksAndTheActionRunsOnceAfterItsDelay) {
    engine::Node* button = addButton(*screen, {320, 568});
    int actions = 0;
    ui::press(screen->lock, button);
    ui::later(*screen, "Scale_Layer", [&] { ++actions; });
    EXPECT_TRUE(screen->lock.isHeld());

    struct Sample {
        double at;  // seconds after the press
        float scaleX, scaleY;
        bool locked;
        int actions;
    };
    // Samples sit in pairs just before and after each change: 0.48 and 0.52 around the action,
    // 0.78 and 0.82 around the release. The one at 2.0 shows that the action isn't repeated.
    const Sample samples[] = {
        {0.1, 0.9f, 1.0f, true, 0},   {0.2, 1.0f, 0.9f, true, 0},  {0.3, 1.0f, 1.0f, true, 0},
        {0.48, 1.0f, 1.0f, true, 0},  {0.52, 1.0f, 1.0f, true, 1}, {0.78, 1.0f, 1.0f, true, 1},
        {0.82, 1.0f, 1.0f, false, 1}, {2.0, 1.0f, 1.0f, false, 1},
    };
    double now = 0.0;
    for (const Sample& s : samples) {
        // `at` counts from the press but advance() takes a span, so only the difference is passed:
        // going from 0.48 to 0.52 advances 0.04 s.
        advance(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(button->getScaleX(), s.scaleX, 1e-4);
        EXPECT_NEAR(button->getScaleY(), s.scaleY, 1e-4);
        EXPECT_EQ(screen->lock.isHeld(), s.locked);
        EXPECT_EQ(actions, s.actions);
    }
}

TEST_F(KitTest, TheLastSchedulingOfTheLockReleaseWins) {
    // Taken at 0 s, the lock would open at 0.8 s. The call at 0.5 s moves that to 2.5 s, so it is
    // still held at 1.0 s and free at 2.6 s.
    screen->lock.take(0.8f);
    advance(0.5);
    screen->lock.releaseAfter(2.0f);  // e.g. a word check that needs longer
    advance(0.5);
    EXPECT_TRUE(screen->lock.isHeld());  // the 0.8 s release was dropped
    advance(1.6);
    EXPECT_FALSE(screen->lock.isHeld());

    screen->lock.take(1.0f);
    // Taking a held lock is not refused; it reschedules. The lock is free after 0.3 s, although
    // the first call asked for 1.0 s.
    screen->lock.take(0.2f);  // a shorter one replaces it too
    advance(0.3);
    EXPECT_FALSE(screen->lock.isHeld());
}

// --- Parked popup ------------------------------------------------------------------------

TEST_F(KitTest, AParkedPopupSlidesInAndOutInHalfASecondOnEveryDeviceShape) {
    struct Device {
        const char* what;
        float layerX, layerY, backgroundScale;
    };
    const Device devices[] = {
        {"design proportions", 0.0f, 0.0f, 1.0f},
        {"tall phone", 0.0f, 201.0f, 1.354f},
        {"wide tablet", 106.5f, 0.0f, 1.333f},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.what);
        // These globals must be set before build(), which places the layer at their x and scales
        // the backdrop by them.
        GameLayerPositionX = d.layerX;
        GameLayerPositionY = d.layerY;
        BackgroundScale = d.backgroundScale;
        ui::ParkedPopup popup = ui::ParkedPopup::build(*screen);
        engine::Layer* layer = popup.layer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLocalZOrder(), 10);
        EXPECT_EQ(layer->getPosition(), Vec2(d.layerX, 2600));
        // Asserted, not merely expected, because front() on an empty list is undefined.
        ASSERT_EQ(layer->getChildrenCount(), 1u);
        auto* backdrop = dynamic_cast<engine::Sprite*>(layer->getChildren().front().get());
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->getTextureName(), "blank_bg.png");
        // The backdrop keeps the same place inside its layer on each shape; the device shows only
        // in the layer's position and the backdrop's scale.
        EXPECT_EQ(backdrop->getPosition(), Vec2(320, 568));
        EXPECT_FLOAT_EQ(backdrop->getScale(), d.backgroundScale);

        popup.slideIn();
        advance(0.25);
        EXPECT_GT(layer->getPositionY(), d.layerY);
        // 0.25 + 0.27 = 0.52 s, just past the half second, so the layer must have arrived exactly.
        advance(0.27);
        EXPECT_EQ(layer->getPosition(), Vec2(d.layerX, d.layerY));
        popup.slideOut();
        advance(0.52);
        EXPECT_EQ(layer->getPosition(), Vec2(d.layerX, 2600));
        popup.remove();
        EXPECT_EQ(popup.layer(), nullptr);
        popup.slideIn();  // nothing to slide: does nothing
    }
}

TEST_F(KitTest, ASlideStartedDuringAnotherReplacesIt) {
    // The second argument is the parking height, here below the screen instead of the default 2600
    // above it.
    ui::ParkedPopup popup = ui::ParkedPopup::build(*screen, -2500.0f);
    popup.slideIn();
    advance(0.3);
    // At 0.3 s the slide in still has about 0.2 s to go. If it were left running, two moves would
    // pull at the same layer; the count of running actions at the end shows that neither is left
    // over.
    popup.slideOut();  // closed before it had arrived
    advance(0.52);
    EXPECT_EQ(popup.layer()->getPosition(), Vec2(0, -2500));
    EXPECT_EQ(popup.layer()->getNumberOfRunningActions(), 0u);
}

// --- Paged help ---------------------------------------------------------------------------

TEST_F(KitTest, PagedHelpTurnsOnePageAtATimeAndGreysTheArrowsAtTheEnds) {
    auto* layer = screen->addChild(engine::Layer::create());
    ui::PagedHelp help(*layer, {"help_second_Bord_item_1.png", "help_second_Bord_item_2.png",
                                "help_second_Bord_item_3.png"});
    const float width = help.pages().front()->getContentSize().width;
    ASSERT_GT(width, 0.0f);
    EXPECT_EQ(help.pageCount(), 3);
    EXPECT_FALSE(help.scrollView()->isTouchEnabled());
    // Page i is centred at (i + 0.5) * width, which gives 1.5 widths for the second page.
    EXPECT_EQ(help.pages()[1]->getPositionX(), width * 1.5f);  // side by side

    // A node's position is in its parent's space while touch() is given world points, so the
    // parent does the conversion.
    auto centre = [](const engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    // Worked out once and reused in all the steps, which holds because the arrows stay put while
    // the pages scroll.
    const Vec2 next = centre(help.nextButton()), prev = centre(help.prevButton());
    using Tap = ui::PagedHelp::Tap;
    struct Step {
        const char* what;
        Vec2 at;
        Tap tap;
        int page;
        uint8_t nextOpacity, prevOpacity;
    };
    // The steps build on each other: each starts on the page the one before it left, so their
    // order matters.
    const Step steps[] = {
        {"greyed PREV on the first page", prev, Tap::None, 0, 255, 150},
        {"NEXT", next, Tap::Next, 1, 255, 255},
        {"NEXT to the last page", next, Tap::Next, 2, 150, 255},
        {"greyed NEXT on the last page", next, Tap::None, 2, 150, 255},
        {"PREV", prev, Tap::Prev, 1, 255, 255},
        {"PREV to the first page", prev, Tap::Prev, 0, 255, 150},
    };
    EXPECT_EQ(help.nextButton()->getOpacity(), 255);
    EXPECT_EQ(help.prevButton()->getOpacity(), 150);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(help.touch(screen->lock, s.at), s.tap);
        // Only a tap that turns a page takes the lock; one on a greyed arrow leaves it free.
        EXPECT_EQ(screen->lock.isHeld(), s.tap != Tap::None);
        EXPECT_EQ(help.touch(screen->lock, s.at), Tap::None);  // the lock holds a second tap off
        advance(0.3);
        EXPECT_EQ(help.page(), s.page);
        // The content moves left by one width per page, so page 2 stands at -2 * width.
        EXPECT_FLOAT_EQ(help.scrollView()->getContentOffset().x, -width * static_cast<float>(s.page));
        EXPECT_EQ(help.nextButton()->getOpacity(), s.nextOpacity);
        EXPECT_EQ(help.prevButton()->getOpacity(), s.prevOpacity);
        // With the 0.3 s above this makes 0.9 s. A lock still held here would turn the next step's
        // tap into None.
        advance(0.6);  // the lock's release
    }
    EXPECT_EQ(help.touch(screen->lock, centre(help.closeButton())), Tap::Close);
    EXPECT_TRUE(screen->lock.isHeld());
}

TEST_F(KitTest, PagedHelpOfOnePageHasBothArrowsGreyed) {
    auto* layer = screen->addChild(engine::Layer::create());
    // A single page is the first and the last at once, so both end rules apply together.
    ui::PagedHelp help(*layer, {"help_second_Bord_item_1.png"});
    EXPECT_EQ(help.nextButton()->getOpacity(), 150);
    EXPECT_EQ(help.prevButton()->getOpacity(), 150);
}

// --- Reward poll ----------------------------------------------------------------------------

TEST_F(KitTest, TheRewardPollGrantsOnceOnARewardAndStopsOnAnEnd) {
    auto& store = engine::KeyValueStore::getInstance();
    struct Case {
        const char* what;
        std::vector<int> states;  // the state source's answers, one per frame
        bool giveUpNever;         // the daily screen's rule: never gives up on 2
        int rewards;
        bool running;  // still polling after the last answer
    };
    // The answers placed after a deciding one are traps: a second 1 would grant twice if the poll
    // went on, and the 1 after a 2 would grant a reward for a failed video.
    const Case cases[] = {
        {"pending, then rewarded", {0, 0, 1, 1}, false, 1, false},
        {"failed", {0, 2, 1}, false, 0, false},
        {"still pending", {0, 0, 0}, false, 0, true},
        {"failed, with a screen that waits on", {2, 2}, true, 0, true},
        {"failed, then rewarded, with a screen that waits on", {2, 1, 1}, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded with 1 so that the poll's clearing of it can be seen: it stays 1 while the poll
        // runs and is 0 once the poll has ended, by reward or by failure.
        store.setIntegerForKey(ui::kReceivedVideoKey, 1);
        size_t frame = 0;
        int rewards = 0;
        // The index stops at the last entry, so the source repeats its final answer when asked for
        // more. The list must not be empty, or size() - 1 would wrap around.
        auto source = [&] { return c.states[std::min(frame++, c.states.size() - 1)]; };
        if (c.giveUpNever) {
            // The third argument is asked whether a state should end the poll; answering false
            // keeps it waiting through a 2, and a later 1 still grants.
            screen->poll.start(
                source, [&] { ++rewards; }, [](int) { return false; });
        } else {
            screen->poll.start(source, [&] { ++rewards; });
        }
        // One frame more than there are answers, so a poll that failed to stop has time to show
        // it.
        step(static_cast<int>(c.states.size()) + 1);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(screen->poll.isRunning(), c.running);
        EXPECT_EQ(store.getIntegerForKey(ui::kReceivedVideoKey), c.running ? 1 : 0);
        // Rows that are still pending leave the poll running, and its callbacks refer to locals of
        // this loop pass, so it must stop before they go.
        screen->poll.stop();
    }
}

TEST_F(KitTest, StartingTheRewardPollAgainLeavesOnePoll) {
    int reads = 0, rewards = 0;
    // The comma expression counts the read and then yields 0, the pending state. If this poll
    // survived the second start, it would read on each of the three frames and `reads` would be 4
    // instead of 1.
    screen->poll.start([&] { return ++reads, 0; }, [&] { ++rewards; });
    screen->poll.start([&] { return ++reads, 1; }, [&] { ++rewards; });
    step(3);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(rewards, 1);

    // A reward that offers the next video at once: the new poll keeps running.
    int second = 0;
    // The poll is restarted from inside its own reward callback. It must therefore finish its own
    // stop before calling the callback, since stopping afterwards would end the new poll as well.
    screen->poll.start([] { return 1; }, [&] { screen->poll.start([] { return 0; }, [&] { ++second; }); });
    step(3);
    EXPECT_TRUE(screen->poll.isRunning());
    EXPECT_EQ(second, 0);
}

// --- Navigator ----------------------------------------------------------------------------------

class NavigatorTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ui::clearScreens();
        for (const char* name : {"first", "second"}) {
            // The builder keeps `this` and a copy of the name pointer, so it must not be called
            // after the fixture is gone.
            ui::registerScreen(name, [this, name] {
                ++built[name];
                auto scene = engine::Scene::create();
                scene->setName(name);
                return scene;
            });
        }
    }
    void TearDown() override {
        // Drops the builders that point into this fixture, then puts the game's own screens back
        // for the tests that follow.
        ui::clearScreens();
        program::registerScreens();
        EngineFixture::TearDown();
    }
    std::string running() {
        auto* scene = director().getRunningScene();
        // There may be no running scene, and the name is read only when there is one.
        return scene ? scene->getName() : "";
    }
    std::map<std::string, int> built;
};

TEST_F(NavigatorTest, ScreensAreOpenedPushedAndPoppedByName) {
    struct Move {
        const char* what;
        std::function<void()> run;
        std::string running;
        size_t scenes;
    };
    // The moves share one scene stack, so each row starts from the result of the one above.
    // Opening replaces the top scene and leaves the count alone, pushing adds one and popping
    // removes one; an unknown name changes nothing.
    const Move moves[] = {
        {"run", [] { ui::run("first"); }, "first", 1},
        {"open without a fade", [] { ui::open("second", 0.0f); }, "second", 1},
        {"push", [] { ui::push("first"); }, "first", 2},
        {"pop", [] { ui::pop(); }, "second", 1},
        {"open with a fade", [] { ui::open("first", 0.5f); }, "first", 1},
        {"unknown name", [] { ui::open("nowhere", 0.5f); }, "first", 1},
        {"unknown push", [] { ui::push("nowhere"); }, "first", 1},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.run();
        advance(0.6);  // past any fade
        EXPECT_EQ(running(), m.running);
        EXPECT_EQ(director().getSceneCount(), m.scenes);
    }
    // "first" is built by the run, the push and the faded open. "second" is built once, because
    // the pop returns to the scene kept beneath and does not build it anew.
    EXPECT_EQ(built["first"], 3);
    EXPECT_EQ(built["second"], 1);
    EXPECT_TRUE(logged("no screen named nowhere"));
}

TEST_F(NavigatorTest, AFadeTakesItsTimeAndNoFadeTakesOneStep) {
    ui::run("first");
    // Lets the first scene start running, so that the fade has a scene to leave.
    step();
    ui::open("second", 0.5f);
    advance(0.25);
    EXPECT_TRUE(director().isInTransition());
    // 0.25 + 0.3 = 0.55 s, just past the 0.5 s fade.
    advance(0.3);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(running(), "second");
    ui::open("first", 0.0f);
    step();
    EXPECT_EQ(running(), "first");
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(NavigatorTest, TheGameRegistersEveryScreenName) {
    // SetUp cleared the registry, so the names found below can come only from this call.
    program::registerScreens();
    for (const char* name : {ui::kSplashScreen, ui::kLoadingScreen, ui::kHomeScreen, ui::kPackageScreen,
                             ui::kPuzzleSelectionScreen, ui::kPuzzleScreen, ui::kDailyPuzzleScreen,
                             ui::kSettingsScreen, ui::kShopScreen, ui::kQuestsScreen}) {
        EXPECT_TRUE(ui::hasScreen(name)) << name;
    }
}

}  // namespace
