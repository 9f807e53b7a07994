// The director: scene life cycles for run, replace (with and without fade),
// push and pop; the design resolution; the frame loop and its clocks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/RecordingRenderer.h"
#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// A scene that writes its life cycle into a shared journal.
class JournalScene : public Scene {
  public:
    // The journal is co-owned by the fixture and its scenes, so a scene can still record its own
    // end after the test has let go of it.
    JournalScene(std::string name, std::shared_ptr<std::vector<std::string>> journal)
        : name_(std::move(name)), journal_(std::move(journal)) {}
    ~JournalScene() override { journal_->push_back(name_ + ":destroyed"); }
    void onEnter() override { journal_->push_back(name_ + ":enter"); }
    void onExit() override { journal_->push_back(name_ + ":exit"); }

  private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> journal_;
};

class DirectorTest : public testsupport::EngineFixture {
  protected:
    // A scene with a repeating schedule and a running action, so that a test
    // can see whether it advances; and a touch listener that counts touches.
    struct Probe {
        // Holding this keeps the scene alive. A test that expects destruction resets it first, and
        // then asks weak whether the director has let go as well.
        std::shared_ptr<JournalScene> scene;
        std::weak_ptr<Scene> weak;
        // Both counters are shared with the scene's callbacks, so they can still be read once the
        // scene is gone.
        std::shared_ptr<int> ticks = std::make_shared<int>(0);
        std::shared_ptr<int> touches = std::make_shared<int>(0);
        // Owned by the scene's tree, so it is valid only while the scene lives.
        Node* mover = nullptr;
    };
    // The callbacks capture the counters and not the probe or the scene. A captured scene pointer
    // would form a cycle through its own schedule, and weak would never expire.
    Probe makeScene(const std::string& name) {
        Probe p;
        p.scene = std::make_shared<JournalScene>(name, journal_);
        p.weak = p.scene;
        auto ticks = p.ticks;
        // An interval of 0 fires once per step, which lets the tests read ticks as the number of
        // steps the scene was active.
        p.scene->schedule([ticks](float) { ++*ticks; }, 0.0f, "tick");
        p.mover = p.scene->addChild(Node::create());
        // 600 units in 10 seconds is one unit per step on average at 60 steps a second, and the
        // move outlasts the tests here, so a still mover means a paused scene.
        p.mover->runAction(moveBy(10.0f, {600, 0}));
        auto l = std::make_shared<TouchListener>();
        auto touches = p.touches;
        l->onTouchBegan = [touches](const Touch&) {
            ++*touches;
            return true;
        };
        p.scene->addTouchListener(l);
        return p;
    }
    // Returns the entries since the last call and empties the vector in place, because the scenes
    // write to that same vector. Tests also call it just to discard entries they do not care
    // about.
    std::vector<std::string> takeJournal() {
        std::vector<std::string> j = *journal_;
        journal_->clear();
        return j;
    }
    std::shared_ptr<std::vector<std::string>> journal_ = std::make_shared<std::vector<std::string>>();
};

using Journal = std::vector<std::string>;

TEST_F(DirectorTest, ChangesTakeEffectAtTheStartOfTheNextStep) {
    Probe a = makeScene("a");
    director().runWithScene(a.scene);
    // The request is only queued: until a step runs there is no running scene, and onEnter has not
    // been called.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_TRUE(takeJournal().empty());
    step();
    EXPECT_EQ(director().getRunningScene(), a.scene.get());
    EXPECT_EQ(takeJournal(), Journal{"a:enter"});
    EXPECT_EQ(*a.ticks, 1);  // the scene already runs in the step that brought it in
    EXPECT_TRUE(a.scene->isActive());
}

TEST_F(DirectorTest, ReplaceWithoutFadeDestroysTheOldSceneAndStopsItsSchedules) {
    Probe a = makeScene("a"), b = makeScene("b");
    director().runWithScene(a.scene);
    step();
    director().replaceScene(b.scene);
    // The test gives up its own references, so that the director holds the last one and its
    // release shows up as destruction.
    a.scene.reset();
    b.scene.reset();
    takeJournal();
    step();
    // The old scene leaves before the new one enters, and is released only after that. The extra
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(takeJournal(), (Journal{"a:exit", "b:enter", "a:destroyed"}));
    EXPECT_TRUE(a.weak.expired());
    // The one tick dates from the first step. The step that swaps the scenes ticks only the new
    // one.
    EXPECT_EQ(*a.ticks, 1);
    EXPECT_EQ(*b.ticks, 1);
    EXPECT_EQ(director().getSceneCount(), 1u);
}

// At 60 steps a second the 0.5 second fade takes 30 steps: one that starts it, 28 more that stay
// inside it, and a last one that ends it.
TEST_F(DirectorTest, ReplaceWithFadeKeepsTheOldSceneUntilTheFadeEndsAndIgnoresInput) {
    Probe a = makeScene("a"), b = makeScene("b");
    director().runWithScene(a.scene);
    step();
    director().replaceScene(b.scene, 0.5f);
    a.scene.reset();
    takeJournal();
    step();
    EXPECT_EQ(takeJournal(), (Journal{"a:exit", "b:enter"}));
    EXPECT_TRUE(director().isInTransition());
    // The new scene has entered but is not active until the fade ends, which is also when touches
    // begin to reach it.
    EXPECT_FALSE(b.scene->isActive());
    EXPECT_FALSE(a.weak.expired());
    EXPECT_EQ(*a.ticks, 1);  // out of the tree: its schedules no longer run

    tap({100, 100});
    EXPECT_EQ(*b.touches, 0);
    // This brings the fade to step 29, the last one at which the old scene must still exist.
    step(28);
    EXPECT_FALSE(a.weak.expired());
    EXPECT_TRUE(director().isInTransition());
    step();  // the 30th step of the fade
    EXPECT_TRUE(a.weak.expired());
    EXPECT_EQ(takeJournal(), Journal{"a:destroyed"});
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(b.scene->isActive());
    tap({100, 100});
    EXPECT_EQ(*b.touches, 1);
}

// Black is at its strongest midway, at step 15 of 30. At step 6 its alpha is 255 * 6 / 15 = 102,
// and at step 24 it is 255 * (30 - 24) / 15 = 102, now over the new scene.
TEST_F(DirectorTest, FadeDrawsTheOldSceneThenTheNewThroughBlack) {
    auto a = Scene::create(), b = Scene::create();
    a->addChild(ColorLayer::create({255, 0, 0, 255}));
    b->addChild(ColorLayer::create({0, 0, 255, 255}));
    director().runWithScene(a);
    step();
    director().replaceScene(b, 0.5f);
    struct Frame {
        int stepNo;
        uint8_t red, blue, black;
    };
    // After k steps of the fade: the old scene darkens over the first half,
    // the new one brightens over the second.
    for (Frame f : {Frame{6, 255, 0, 102}, Frame{24, 0, 255, 102}}) {
        // One step ran before the fade, so the frame count less one is the number of fade steps
        // done: the first round advances 6 - 0 = 6, the second 24 - 6 = 18.
        step(f.stepNo - static_cast<int>(director().getFrameCount() - 1));
        testsupport::RecordingRenderer r;
        director().drawFrame(r);
        // The scene's single layer comes first and the black cover over it second. The assertion
        // stops the test here, as the checks below index both calls.
        ASSERT_EQ(r.calls.size(), 2u) << "step " << f.stepNo;
        EXPECT_EQ(r.calls[0].color.r, f.red);
        EXPECT_EQ(r.calls[0].color.b, f.blue);
        EXPECT_EQ(r.calls[1].color, (Color4B{0, 0, 0, f.black}));
    }
}

// Records, besides every call, how many came while it was preparing.
struct PreparingRenderer : testsupport::RecordingRenderer {
    bool prepares() const override { return true; }
    void beginPreparing() override { from = calls.size(); }
    void endPreparing() override { prepared += calls.size() - from; }
    size_t from = 0, prepared = 0;
};

TEST_F(DirectorTest, ARendererThatPreparesSeesTheNextSceneBeforeItIsShown) {
    auto a = Scene::create(), b = Scene::create(), c = Scene::create();
    a->addChild(ColorLayer::create({255, 0, 0, 255}));
    b->addChild(ColorLayer::create({0, 0, 255, 255}));
    c->addChild(ColorLayer::create({0, 255, 0, 255}));
    c->addChild(ColorLayer::create({0, 255, 0, 128}));
    director().runWithScene(a);
    step();
    // A new renderer for each frame keeps the counts from running together. The pair holds the
    // calls made for display, then those made while preparing.
    auto frame = [&] {
        PreparingRenderer r;
        director().drawFrame(r);
        return std::pair{r.calls.size() - r.prepared, r.prepared};
    };
    EXPECT_EQ(frame(), std::pair(size_t{1}, size_t{0}));

    // Built ahead and not on the stack: seen after every frame until a scene change.
    director().prepareScene(c);
    // One call shows the red layer, and two more prepare the two layers of the scene built ahead.
    EXPECT_EQ(frame(), std::pair(size_t{1}, size_t{2}));
    step(5);
    EXPECT_EQ(frame(), std::pair(size_t{1}, size_t{2}));

    // A fade: the old scene with the black over it, and the new one readied
    // while it is still covered; the scene built ahead is forgotten.
    director().replaceScene(b, 0.5f);
    step(6);
    // The single prepared call is the incoming scene's layer. Had the scene built ahead been kept,
    // its two layers would add to it.
    EXPECT_EQ(frame(), std::pair(size_t{2}, size_t{1}));
    step(18);
    // At step 24 the new scene is the one on display under the black, so nothing is left to
    // prepare.
    EXPECT_EQ(frame(), std::pair(size_t{2}, size_t{0}));
    step(20);
    EXPECT_EQ(frame(), std::pair(size_t{1}, size_t{0}));
}

// A covered scene is running but not active: it stays entered, yet its schedules, actions and
// touches stand still until the scene above is popped.
TEST_F(DirectorTest, PushPausesTheCoveredSceneAndPopResumesIt) {
    Probe a = makeScene("a"), b = makeScene("b");
    director().runWithScene(a.scene);
    step(10);
    const Vec2 at = a.mover->getPosition();
    director().pushScene(b.scene);
    b.scene.reset();
    takeJournal();
    step();
    EXPECT_EQ(takeJournal(), Journal{"b:enter"});  // the covered scene stays in its tree
    EXPECT_EQ(director().getSceneCount(), 2u);
    EXPECT_TRUE(a.scene->isRunning());
    EXPECT_FALSE(a.scene->isActive());
    step(20);
    tap({5, 5});
    // Ten ticks from before the push, and none from the 21 steps since.
    EXPECT_EQ(*a.ticks, 10);
    EXPECT_EQ(a.mover->getPosition(), at);
    EXPECT_EQ(*a.touches, 0);
    EXPECT_EQ(*b.touches, 1);

    director().popScene();
    step();
    // The uncovered scene logs no second enter, because it never exited.
    EXPECT_EQ(takeJournal(), (Journal{"b:exit", "b:destroyed"}));
    EXPECT_TRUE(b.weak.expired());
    EXPECT_EQ(director().getRunningScene(), a.scene.get());
    // The pop takes effect at the start of the step, so the uncovered scene already ticks in that
    // same step.
    EXPECT_EQ(*a.ticks, 11);
    EXPECT_GT(a.mover->getPositionX(), at.x);
    tap({5, 5});
    EXPECT_EQ(*a.touches, 1);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheLoop) {
    Probe a = makeScene("a");
    director().runWithScene(a.scene);
    step();
    director().popScene();
    step();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_TRUE(director().isEndRequested());
}

TEST_F(DirectorTest, SceneMayReplaceItselfFromItsOwnCallback) {
    Probe a = makeScene("a"), b = makeScene("b");
    auto next = b.scene;
    // The closure holds its own reference to the next scene, which keeps that scene alive after
    // the test drops its pointers, until the director takes over.
    a.scene->scheduleOnce([next](float) { Director::getInstance().replaceScene(next); }, 0.1f, "leave");
    director().runWithScene(a.scene);
    a.scene.reset();
    b.scene.reset();
    next.reset();
    // Six steps of 1/60 second reach the 0.1 second delay, so the callback has asked for the
    // change by now, but the scene that asked is not destroyed under its own callback.
    step(6);
    EXPECT_FALSE(a.weak.expired());  // still running: the change waits for the next step
    step();
    EXPECT_TRUE(a.weak.expired());
    EXPECT_EQ(director().getRunningScene(), b.weak.lock().get());
}

TEST_F(DirectorTest, ResetDropsEveryScene) {
    Probe a = makeScene("a"), b = makeScene("b");
    director().runWithScene(a.scene);
    // Both requests are made before any step, and the single step below carries out both.
    director().pushScene(b.scene);
    step();
    a.scene.reset();
    b.scene.reset();
    takeJournal();
    Director::reset();
    EXPECT_TRUE(a.weak.expired());
    EXPECT_TRUE(b.weak.expired());
    // The stack is taken down from the top, and a scene exits and is destroyed before the one
    // beneath it exits.
    EXPECT_EQ(takeJournal(), (Journal{"b:exit", "b:destroyed", "a:exit", "a:destroyed"}));
}

TEST_F(DirectorTest, StoppedLoopDoesNotStep) {
    Probe a = makeScene("a");
    director().runWithScene(a.scene);
    step();
    director().stopAnimation();
    step(10);
    EXPECT_EQ(*a.ticks, 1);
    director().startAnimation();
    step();
    // Only one tick is added: the ten steps asked for while stopped are not made up later.
    EXPECT_EQ(*a.ticks, 2);
}

TEST_F(DirectorTest, StepAdvancesTheClocks) {
    const uint64_t frames = director().getFrameCount();
    const double total = director().getTotalTime();
    const int64_t wall = wallClockNow();
    step(120);
    EXPECT_EQ(director().getFrameCount(), frames + 120);
    // 120 steps of 1/60 second make 2 seconds. The tolerance allows for rounding that builds up
    // over the additions, while the wall clock counts whole seconds and must match exactly.
    EXPECT_NEAR(director().getTotalTime() - total, 2.0, 1e-5);
    EXPECT_EQ(wallClockNow(), wall + 2);
}

struct FitCase {
    const char* name;
    Size frame;
    FitPolicy policy;
    Size visible;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class DesignResolution : public DirectorTest, public ::testing::WithParamInterface<FitCase> {};

// The policy pins one side to the design size and the other follows the frame's shape. For
// 1080x1920 at fixed width the scale is 1080 / 640 = 1.6875, and the visible height 1920 / 1.6875,
// about 1137.8.
TEST_P(DesignResolution, VisibleSizeFollowsTheFrameAndPolicy) {
    const FitCase& c = GetParam();
    director().setFrameSize(c.frame);
    director().setDesignResolution({640, 1136}, c.policy);
    EXPECT_FLOAT_EQ(director().getVisibleSize().width, c.visible.width);
    EXPECT_FLOAT_EQ(director().getVisibleSize().height, c.visible.height);
    EXPECT_FLOAT_EQ(director().getViewScale(), c.frame.width / c.visible.width);
    // A later change of the frame size carries through.
    director().setFrameSize({c.frame.width * 2, c.frame.height * 2});
    // Doubling both sides leaves the shape alone, so the visible size must not move even though
    // the design resolution is not set again.
    EXPECT_FLOAT_EQ(director().getVisibleSize().width, c.visible.width);
    EXPECT_FLOAT_EQ(director().getVisibleSize().height, c.visible.height);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fits, DesignResolution,
    ::testing::Values(
        FitCase{"phoneFixedWidth", {1080, 1920}, FitPolicy::FixedWidth, {640, 1920.0f * 640 / 1080}},
        FitCase{"longPhoneFixedWidth", {1080, 2400}, FitPolicy::FixedWidth, {640, 2400.0f * 640 / 1080}},
        FitCase{"tabletFixedHeight", {1536, 2048}, FitPolicy::FixedHeight, {1536.0f * 1136 / 2048, 1136}},
        FitCase{"designFrame", {640, 1136}, FitPolicy::FixedWidth, {640, 1136}}),
    [](const auto& info) { return std::string(info.param.name); });

// This frame shows 640 by about 1422 units, taller than the 1136 of the design, so a node that
// took the design size instead would fail here.
TEST_F(DirectorTest, LayersAndScenesTakeTheVisibleSize) {
    director().setFrameSize({1080, 2400});
    director().setDesignResolution({640, 1136}, FitPolicy::FixedWidth);
    EXPECT_EQ(Layer::create()->getContentSize(), director().getVisibleSize());
    EXPECT_EQ(Scene::create()->getContentSize(), director().getVisibleSize());
    EXPECT_EQ(Layer::create()->getAnchorPoint(), Vec2(0, 0));
}

}  // namespace
