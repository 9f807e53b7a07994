// The per-node scheduler: when one-shot and repeating calls fire, the rule
// that scheduling under a pending key restarts it (the last scheduling wins),
// and that a node's schedules end with the node.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Schedules callbacks on a node in a shown scene, advances the director step by step and compares
// the step numbers at which they ran. A step is a sixtieth of a second, so a delay of 0.5 is due
// on step 30. SetUp notes the frame count once the scene is up, and recorders turn the current
// count into a step number relative to it.
class SchedulerTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        node_ = scene_->addChild(Node::create());
        show(scene_);
        start_ = director().getFrameCount();
    }
    // The step (1 = the first step after the scheduling) during which a call ran.
    int stepNow() { return static_cast<int>(director().getFrameCount() - start_) + 1; }
    // The list is captured by reference, so it must live for as long as the schedule may fire.
    std::function<void(float)> recorder(std::vector<int>& into) {
        return [this, &into](float) { into.push_back(stepNow()); };
    }
    ScenePtr scene_;
    // Owned by the scene; a test that removes the node must not use this pointer afterwards.
    Node* node_ = nullptr;
    uint64_t start_ = 0;
};

// One scheduling, and optionally a second one under the same key at step `againAt`.
struct ScheduleCase {
    const char* name;
    std::function<void(Node&, std::function<void(float)>)> first;
    int againAt;  // 0: no second scheduling
    std::function<void(Node&, std::function<void(float)>)> again;
    std::vector<int> expectedSteps;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

class Schedules : public SchedulerTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(Schedules, FireOnTheExpectedSteps) {
    const ScheduleCase& c = GetParam();
    std::vector<int> calls;
    c.first(*node_, recorder(calls));
    for (int s = 1; s <= 90; ++s) {
        step();
        // Runs after step s has finished, so the new delay starts with the step after it. A
        // half-second one-shot renewed at 12 fires on 12 + 30 = 42. With againAt 0 the test never
        // matches, and the empty function is not called.
        if (s == c.againAt) c.again(*node_, recorder(calls));
    }
    EXPECT_EQ(calls, c.expectedSteps);
}

auto once(float delay) {
    return [delay](Node& n, std::function<void(float)> fn) { n.scheduleOnce(std::move(fn), delay, "key"); };
}
// `repeat` counts the calls after the first, so 2 means three calls. The delay, if there is one,
// replaces the first interval.
auto every(float interval, unsigned repeat, float delay) {
    return [=](Node& n, std::function<void(float)> fn) {
        n.schedule(std::move(fn), interval, repeat, delay, "key");
    };
}

// "repeatTwiceAfterADelay" waits 0.3 s, 18 steps, then adds 6 twice: 18, 24, 30.
// "repeatingRestartsWithTheNewCount" fires on 6 and 12 and is renewed after 13; the remaining old
// calls are dropped and the new count of two gives 19 and 25.
INSTANTIATE_TEST_SUITE_P(
    Timing, Schedules,
    ::testing::Values(
        ScheduleCase{"onceAfterHalfASecond", once(0.5f), 0, {}, {30}},
        ScheduleCase{"onceWithoutDelayRunsOnTheNextStep", once(0.0f), 0, {}, {1}},
        ScheduleCase{"repeatTwiceAfterADelay", every(0.1f, 2, 0.3f), 0, {}, {18, 24, 30}},
        ScheduleCase{"intervalWithoutDelayWaitsOneInterval", every(0.25f, 1, 0.0f), 0, {}, {15, 30}},
        ScheduleCase{"everyStep", every(0.0f, 3, 0.0f), 0, {}, {1, 2, 3, 4}},
        ScheduleCase{"foreverKeepsItsRhythm", every(0.5f, Node::kRepeatForever, 0.0f), 0, {}, {30, 60, 90}},
        // The restart rule: the pending call is dropped, the new delay counts from the new scheduling.
        ScheduleCase{"pendingOnceRestartsWithTheNewDelay", once(0.5f), 12, once(0.5f), {42}},
        ScheduleCase{"laterSchedulingMayBeSooner", once(1.0f), 6, once(0.1f), {12}},
        ScheduleCase{"repeatingRestartsWithTheNewCount",
                     every(0.1f, 5, 0.0f),
                     13,
                     every(0.1f, 1, 0.0f),
                     {6, 12, 19, 25}},
        ScheduleCase{
            "repeatingReplacedByAOneShot", every(0.1f, Node::kRepeatForever, 0.0f), 7, once(0.2f), {6, 19}},
        ScheduleCase{"aFinishedOneShotCanBeScheduledAgain", once(0.1f), 30, once(0.1f), {6, 36}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, OtherKeysAreIndependent) {
    std::vector<int> a, b;
    node_->scheduleOnce(recorder(a), 0.5f, "a");
    node_->scheduleOnce(recorder(b), 0.25f, "b");
    step(10);
    // Ten steps into b's fifteen, the wait starts over: 10 + 15 = 25. The entry for a is untouched
    // and fires on 30.
    node_->scheduleOnce(recorder(b), 0.25f, "b");  // restarts b only
    step(40);
    EXPECT_EQ(a, std::vector<int>{30});
    EXPECT_EQ(b, std::vector<int>{25});
}

TEST_F(SchedulerTest, SameKeyOnAnotherNodeIsAnotherSchedule) {
    Node* other = scene_->addChild(Node::create());
    std::vector<int> a, b;
    node_->scheduleOnce(recorder(a), 0.5f, "same");
    step(6);
    // Keys belong to a node, so this does not restart the first schedule. It is made after 6 steps
    // and fires on 36.
    other->scheduleOnce(recorder(b), 0.5f, "same");
    step(60);
    EXPECT_EQ(a, std::vector<int>{30});
    EXPECT_EQ(b, std::vector<int>{36});
}

TEST_F(SchedulerTest, OneShotReschedulingItselfFromItsCallback) {
    std::vector<int> calls;
    std::function<void(float)> tick = [&](float) {
        calls.push_back(stepNow());
        // The callback renews the key it is running under. Ending the current one-shot must not
        // wipe out the new entry, or the chain would stop after one call.
        if (calls.size() < 3) node_->scheduleOnce(tick, 0.1f, "tick");
    };
    node_->scheduleOnce(tick, 0.1f, "tick");
    step(60);
    EXPECT_EQ(calls, (std::vector<int>{6, 12, 18}));
    EXPECT_FALSE(node_->isScheduled("tick"));
}

TEST_F(SchedulerTest, RepeatingCallRestartingItsOwnKeyFromItsCallback) {
    std::vector<int> calls;
    std::function<void(float)> tick = [&](float) {
        calls.push_back(stepNow());
        // Replaces the endless timer from inside its own call on step 6. The old rhythm would have
        // fired on 12; the new entry, with a repeat of 0, fires once on 18 and is done.
        if (calls.size() == 1) node_->schedule(tick, 0.2f, 0, 0.0f, "tick");
    };
    node_->schedule(tick, 0.1f, Node::kRepeatForever, 0.0f, "tick");
    step(60);
    EXPECT_EQ(calls, (std::vector<int>{6, 18}));
}

TEST_F(SchedulerTest, UnscheduleByKeyAndAll) {
    std::vector<int> a, b, c;
    node_->scheduleOnce(recorder(a), 0.1f, "a");
    node_->schedule(recorder(b), 0.1f, "b");
    node_->schedule(recorder(c), 0.1f, "c");
    EXPECT_TRUE(node_->isScheduled("a"));
    node_->unschedule("a");
    EXPECT_FALSE(node_->isScheduled("a"));
    step(6);
    // b and c have each fired once, on step 6. Nothing more may come in the 30 steps that follow,
    // although both were set to go on repeating.
    node_->unscheduleAllCallbacks();
    step(30);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b, std::vector<int>{6});
    EXPECT_EQ(c, std::vector<int>{6});
    EXPECT_FALSE(node_->isScheduled("b"));
}

TEST_F(SchedulerTest, UnscheduleFromInsideAnotherCallbackOfTheSameStep) {
    std::vector<int> b;
    // Both calls are due on step 6 and this one was scheduled first. The scheduler has to notice
    // that b was cancelled during the step, not run a list of due calls fixed beforehand.
    node_->scheduleOnce([&](float) { node_->unschedule("b"); }, 0.1f, "a");
    node_->scheduleOnce(recorder(b), 0.1f, "b");
    step(30);
    EXPECT_TRUE(b.empty());
}

TEST_F(SchedulerTest, SchedulesEndWithTheNode) {
    auto parent = Node::create();
    Node* child = parent->addChild(Node::create());
    std::vector<int> p, c;
    parent->scheduleOnce(recorder(p), 0.2f, "p");
    child->schedule(recorder(c), 0.1f, "c");
    child->scheduleUpdate();
    scene_->addChild(parent);
    // Three steps are too few for either timer, due on 6 and 12, so both are still pending when
    // the parent leaves.
    step(3);
    parent->removeFromParent();
    EXPECT_FALSE(parent->isScheduled("p"));
    EXPECT_FALSE(child->isScheduled("c"));
    // Coming back does not revive anything: removal dropped the schedules of the whole subtree,
    // and they would have to be made again.
    scene_->addChild(parent);
    step(30);
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(c.empty());
}

TEST_F(SchedulerTest, NodeRemovingItselfInItsOwnCallbackIsSafe) {
    // Watches the node without owning it. The scene holds the owning reference, so removal inside
    // the callback must end in destruction once the step is over.
    std::weak_ptr<Node> weak = node_->weak_from_this();
    bool later = false;
    node_->scheduleOnce([&](float) { node_->removeFromParent(); }, 0.1f, "leave");
    // Due on the same step as the removal but scheduled after it, so it must be dropped with the
    // node.
    node_->scheduleOnce([&](float) { later = true; }, 0.1f, "later");
    step(6);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(later);
}

class UpdateCounter : public Node {
  public:
    void update(float dt) override {
        ++calls;
        total += dt;
    }
    int calls = 0;
    // A double, so that adding up many small float steps loses little; 30 steps of 1/60 should
    // come to 0.5.
    double total = 0;
};

TEST_F(SchedulerTest, PerFrameUpdateRunsEveryStepUntilUnscheduled) {
    auto counter = std::make_shared<UpdateCounter>();
    UpdateCounter* c = scene_->addChild(counter);
    c->scheduleUpdate();
    c->scheduleUpdate();  // twice is still once per step
    step(30);
    EXPECT_EQ(c->calls, 30);
    EXPECT_NEAR(c->total, 0.5, 1e-5);
    c->unscheduleUpdate();
    step(5);
    EXPECT_EQ(c->calls, 30);
}

TEST_F(SchedulerTest, CallbackReceivesTheTimeSinceItsLastCall) {
    std::vector<float> dts;
    // The first call comes after the delay, on step 15, and the second one interval later, on step
    // 45. Each gets the time it really waited, 0.25 and then 0.5.
    node_->schedule([&](float dt) { dts.push_back(dt); }, 0.5f, 1, 0.25f, "k");
    step(60);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.25f, 1e-4);
    EXPECT_NEAR(dts[1], 0.5f, 1e-4);

    // A timer of every step gets one step's time each call, not the time since it was scheduled.
    std::vector<float> each;
    node_->schedule([&](float dt) { each.push_back(dt); }, 0.0f, "every");
    step(30);
    ASSERT_EQ(each.size(), 30u);
    EXPECT_NEAR(each.front(), 1.0f / 60, 1e-5);
    EXPECT_NEAR(each.back(), 1.0f / 60, 1e-5);
}

}  // namespace
