// Timed actions in simulated time: when each kind ends, the state at its end
// and in its middle, and what happens to actions whose node leaves the tree.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Action.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

// Steps a running scene frame by frame and checks timed actions against exact frame counts, which
// fit frames of 1/60 s: 0.5 s is 30 steps. Three tables feed parameterised tests: when an action
// ends, what state it leaves after some frames, and the values of the ease curves. Each action row
// holds a function that builds its action, which the test runs on a fresh node in the scene shown
// by SetUp(). The single tests then cover order within a frame, stopping, sharing an action, and
// nodes that leave the tree while their actions run.
class ActionTest : public testsupport::EngineFixture {
  protected:
    // The base class goes first, since the scene needs what it sets up. The scene has to be shown:
    // actions of nodes outside the running scene do not advance.
    void SetUp() override {
        EngineFixture::SetUp();
        addResourceSearchPath(QUILLIMAR_TEST_DATA_DIR);
        scene_ = Scene::create();
        show(scene_);
    }
    // The tree owns the new node; the returned pointer is valid as long as the node stays in the
    // scene.
    Node* addNode() { return scene_->addChild(Node::create()); }
    ScenePtr scene_;
};

// --- When an action ends ---------------------------------------------------------

struct EndCase {
    const char* name;
    // A function instead of a finished action: the table is filled before any test runs, and each
    // test needs an action of its own to start.
    std::function<ActionPtr()> make;
    int lastFrame;  // the step on which the action is done (1 = the first step after runAction)
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionEnds : public ActionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEnds, OnTheFrameItsTimeIsReached) {
    const EndCase& c = GetParam();
    Node* n = addNode();
    n->runAction(c.make());
    // Stops one frame short, so the two checks pin the end to a single frame: for 0.25 s the
    // action still runs after step 14 and is gone after step 15.
    step(c.lastFrame - 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "ended early";
    step();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "did not end on frame " << c.lastFrame;
}

INSTANTIATE_TEST_SUITE_P(
    Timing, ActionEnds,
    ::testing::Values(
        EndCase{"delay", [] { return delayTime(0.5f); }, 30},
        EndCase{"moveTo",
                [] {
                    return moveTo(0.25f, {10, 0});
                },
                15},
        EndCase{"sequenceOfTwoHalves",
                [] {
                    return sequence({delayTime(0.25f), delayTime(0.25f)});
                },
                30},
        EndCase{"sequenceOfThirds",
                [] {
                    // 6 + 12 + 12 frames. 0.1 and 0.2 have no exact float value, and the rounding
                    // must not add a 31st frame.
                    return sequence({moveBy(0.1f, {1, 0}), delayTime(0.2f), fadeOut(0.2f)});
                },
                30},
        EndCase{"sequenceWithInstants",
                [] {
                    return sequence({callFunc([] {}), delayTime(0.3f), hide(), delayTime(0.2f), show()});
                },
                30},
        EndCase{"nestedSequence",
                [] {
                    return sequence({sequence({delayTime(0.1f), delayTime(0.15f)}), delayTime(0.25f)});
                },
                30},
        EndCase{"spawnLastsAsLongAsItsLongest",
                [] {
                    // The scale ends on frame 6 and the move on frame 12, but the spawn lasts
                    // until its fade ends on frame 30.
                    return spawn({moveBy(0.2f, {5, 5}), fadeTo(0.5f, 10), scaleTo(0.1f, 2)});
                },
                30},
        EndCase{"repeatFiveTimes", [] { return repeat(delayTime(0.1f), 5); }, 30},
        EndCase{"repeatOfSequence",
                [] {
                    return repeat(sequence({delayTime(0.1f), delayTime(0.15f)}), 2);
                },
                30},
        EndCase{"easedMove",
                [] {
                    return easeElasticOut(moveTo(0.5f, {3, 3}));
                },
                30},
        EndCase{"instantAlone", [] { return callFunc([] {}); }, 1},
        EndCase{"zeroLengthMove",
                [] {
                    return moveTo(0.0f, {1, 1});
                },
                1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The state an action leaves ---------------------------------------------------

struct StateCase {
    const char* name;
    std::function<ActionPtr()> make;
    int frames;
    std::function<void(const Node&)> check;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionState : public ActionTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ActionState, AfterFrames) {
    const StateCase& c = GetParam();
    Node* n = addNode();
    // A start away from the origin tells relative from absolute moves: moveBy (5, -5) must give
    // (15, 15), moveTo its target unchanged.
    n->setPosition(10, 20);
    n->runAction(c.make());
    step(c.frames);
    c.check(*n);
}

INSTANTIATE_TEST_SUITE_P(
    States, ActionState,
    ::testing::Values(
        StateCase{"moveToEndsExactly",
                  [] {
                      return moveTo(0.5f, {110.3f, -7.7f});
                  },
                  30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(110.3f, -7.7f)); }},
        StateCase{"moveToHalfway",
                  [] {
                      return moveTo(1.0f, {110, 120});
                  },
                  30,
                  [](const Node& n) {
                      EXPECT_NEAR(n.getPositionX(), 60, 1e-3);
                      EXPECT_NEAR(n.getPositionY(), 70, 1e-3);
                  }},
        StateCase{"moveByIsRelative",
                  [] {
                      return moveBy(0.5f, {5, -5});
                  },
                  40, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(15, 15)); }},
        StateCase{"sequenceOfMovesEndsAtTheLast",
                  [] {
                      return sequence({moveTo(0.2f, {0, 0}), moveBy(0.3f, {7, 8})});
                  },
                  30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7, 8)); }},
        StateCase{"secondPartStartsFromWhereTheFirstEnded",
                  [] {
                      // Frame 15 is the seam: the first move has put x exactly on 100, and the
                      // second has not yet moved y away from 20.
                      return sequence({moveTo(0.25f, {100, 20}), moveTo(0.25f, {100, 120})});
                  },
                  15,
                  [](const Node& n) {
                      EXPECT_FLOAT_EQ(n.getPositionX(), 100);
                      EXPECT_NEAR(n.getPositionY(), 20, 1e-3);  // the second part has begun
                  }},
        StateCase{"spawnRunsPartsTogether",
                  [] {
                      // At 0.25 s the move is half done, 10 + 5 = 15, while the shorter scale has
                      // already reached 3.
                      return spawn({moveBy(0.5f, {10, 0}), scaleTo(0.25f, 3)});
                  },
                  15,
                  [](const Node& n) {
                      EXPECT_NEAR(n.getPositionX(), 15, 1e-3);
                      EXPECT_FLOAT_EQ(n.getScale(), 3);
                  }},
        StateCase{"repeatMoveByAddsUp",
                  [] {
                      return repeat(moveBy(0.1f, {1, 0}), 5);
                  },
                  30, [](const Node& n) { EXPECT_FLOAT_EQ(n.getPositionX(), 15); }},
        StateCase{"repeatForeverRotates", [] { return repeatForever(rotateBy(0.5f, 90)); }, 60,
                  [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 180); }},
        StateCase{"scaleByMultiplies",
                  [] {
                      // scaleBy multiplies the scale found at its own start, 2 and 3, not the one
                      // from before the sequence; hence 4 and 6.
                      return sequence({scaleTo(0.1f, 2, 3), scaleBy(0.1f, 2)});
                  },
                  12,
                  [](const Node& n) {
                      EXPECT_FLOAT_EQ(n.getScaleX(), 4);
                      EXPECT_FLOAT_EQ(n.getScaleY(), 6);
                  }},
        StateCase{"rotateToTakesTheShortWay",
                  [] {
                      // From 350 to 10 the short way is +20, so halfway is 360; the long way back
                      // would pass 180 there. The zero-length rotateTo sets the start angle
                      // without using up a frame.
                      return sequence({rotateTo(0, 350), rotateTo(0.5f, 10)});
                  },
                  15, [](const Node& n) { EXPECT_NEAR(n.getRotation(), 360, 1e-3); }},
        StateCase{"rotateToEndsAtTheAskedAngle",
                  [] {
                      // The short way runs up to 370, but the end is stored as the angle asked
                      // for, 10.
                      return sequence({rotateTo(0, 350), rotateTo(0.5f, 10)});
                  },
                  30, [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 10); }},
        StateCase{"jumpPeaksHalfwayAndLands",
                  [] {
                      return jumpBy(1.0f, {40, 0}, 50, 1);
                  },
                  30,
                  [](const Node& n) {
                      EXPECT_NEAR(n.getPositionX(), 30, 1e-3);
                      EXPECT_NEAR(n.getPositionY(), 70, 1e-3);
                  }},
        StateCase{"jumpToLandsExactly",
                  [] {
                      return jumpTo(0.5f, {1, 2}, 50, 3);
                  },
                  30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(1, 2)); }},
        StateCase{"fadeOutHalfway", [] { return fadeOut(1.0f); }, 30,
                  [](const Node& n) { EXPECT_NEAR(n.getOpacity(), 128, 1); }},
        StateCase{"fadeInFromZero",
                  [] {
                      return sequence({fadeTo(0, 0), fadeIn(0.5f)});
                  },
                  30, [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        StateCase{"hideThenToggle",
                  [] {
                      // All three run within one step; the order matters, as the toggle shows the
                      // node again before the last hide.
                      return sequence({hide(), toggleVisibility(), hide()});
                  },
                  1, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        StateCase{"placeInASequence",
                  [] {
                      return sequence({delayTime(0.1f), place({3, 4})});
                  },
                  6, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(3, 4)); }},
        StateCase{"easedMoveEndsExactly",
                  [] {
                      return easeBackOut(moveTo(0.5f, {33, 44}));
                  },
                  30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(33, 44)); }},
        StateCase{"quadInAtItsMiddle",
                  [] {
                      return easeQuadIn(moveTo(1.0f, {110, 20}));
                  },
                  30, [](const Node& n) { EXPECT_NEAR(n.getPositionX(), 35, 1e-3); }},
        StateCase{"elasticOutOvershootsInTheMiddle",
                  [] {
                      // At half time the curve is at 1.015625, so x is 111.5625, already past the
                      // target of 110.
                      return easeElasticOut(moveTo(1.0f, {110, 20}));
                  },
                  30, [](const Node& n) { EXPECT_NEAR(n.getPositionX(), 10 + 100 * 1.015625, 1e-2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The ease curves --------------------------------------------------------------

struct EaseCase {
    const char* name;
    std::function<float(float)> curve;
    // May lie outside 0 to 1. For backIn it is 0.25 x (1.35079 - 1.70158) = -0.0877: the curve
    // first goes backwards.
    float atMiddle;
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, StartsAtZeroEndsAtOneAndPassesItsMiddle) {
    const EaseCase& c = GetParam();
    // An eased action starts and lands where the plain one does only if the curve meets 0 and 1 at
    // its ends.
    EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6);
    EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(c.curve(0.5f), c.atMiddle, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseCurve,
    ::testing::Values(EaseCase{"quadIn", ease::quadIn, 0.25f}, EaseCase{"quadOut", ease::quadOut, 0.75f},
                      EaseCase{"sineInOut", ease::sineInOut, 0.5f},
                      EaseCase{"backIn", ease::backIn, 0.25f * (2.70158f * 0.5f - 1.70158f)},
                      EaseCase{"backOut", ease::backOut, 1.0f + 0.25f * (1.70158f - 2.70158f * 0.5f)},
                      EaseCase{"elasticIn", [](float t) { return ease::elasticIn(t, 0.3f); }, -0.015625f},
                      EaseCase{"elasticOut", [](float t) { return ease::elasticOut(t, 0.3f); }, 1.015625f},
                      EaseCase{"elasticInOut", [](float t) { return ease::elasticInOut(t, 0.3f); }, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Instants at their point in time ---------------------------------------------

TEST_F(ActionTest, InstantsInASequenceRunOnTheFrameTheirTurnComes) {
    Node* n = addNode();
    std::vector<uint64_t> frames;
    auto mark = [&] { frames.push_back(director().getFrameCount()); };
    const uint64_t start = director().getFrameCount();
    // 0.25 s is 15 frames, so the middle pair runs in step 15, counted as start + 14, and the last
    // in step 30, start + 29. The 40 steps leave room for a late or repeated call to show up.
    n->runAction(sequence({callFunc(mark), delayTime(0.25f), callFunc(mark), callFunc(mark), delayTime(0.25f),
                           callFunc(mark)}));
    step(40);
    // getFrameCount() counts finished frames: during the k-th step it is start + k - 1.
    EXPECT_EQ(frames, (std::vector<uint64_t>{start, start + 14, start + 14, start + 29}));
}

TEST_F(ActionTest, ActionStartedBetweenFramesAdvancesAFullFrameOnTheNextStep) {
    Node* n = addNode();
    n->runAction(moveTo(1.0f, {60, 0}));
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    step();
    EXPECT_NEAR(n->getPositionX(), 1.0f, 1e-4);
}

TEST_F(ActionTest, ActionStartedDuringAStepWaitsForTheNextStep) {
    Node* a = addNode();
    Node* b = addNode();  // stepped after a in the same frame
    // Node b gets its action before its own turn in this frame, yet must stay still until the
    // next; otherwise the result would depend on the order of the nodes.
    a->runAction(callFunc([b] { b->runAction(moveBy(1.0f, {60, 0})); }));
    step();
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    step();
    EXPECT_NEAR(b->getPositionX(), 1.0f, 1e-4);
}

TEST_F(ActionTest, StopActionAndStopByTag) {
    Node* n = addNode();
    Action* a = n->runAction(moveBy(1.0f, {60, 0}));
    ActionPtr tagged = moveBy(1.0f, {0, 60});
    tagged->setTag(7);
    n->runAction(tagged);
    // Six frames in, both moves are under way. Stopping freezes the node there and does not carry
    // the moves to their end.
    step(6);
    n->stopAction(a);
    n->stopActionByTag(7);
    const Vec2 at = n->getPosition();
    step(10);
    EXPECT_EQ(n->getPosition(), at);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, OneActionRunOnTwoNodesDrivesEachOnItsOwn) {
    Node* a = addNode();
    Node* b = addNode();
    b->setPosition(100, 0);
    ActionPtr move = moveBy(0.5f, {10, 0});
    Action* first = a->runAction(move);
    Action* second = b->runAction(move);
    EXPECT_EQ(first, move.get());
    // The first run uses the object itself. While that is busy, the second run gets another
    // object, so the two nodes do not share progress or start position.
    EXPECT_NE(second, first);
    step(30);
    EXPECT_EQ(a->getPosition(), Vec2(10, 0));
    EXPECT_EQ(b->getPosition(), Vec2(110, 0));
    a->runAction(move);  // finished: it can run again
    step(30);
    EXPECT_EQ(a->getPosition(), Vec2(20, 0));
}

// --- Actions and the tree ---------------------------------------------------------

TEST_F(ActionTest, RemovedNodeStopsItsActionsAndThoseOfItsChildren) {
    auto parent = Node::create();
    Node* child = parent->addChild(Node::create());
    child->runAction(moveBy(1.0f, {60, 0}));
    parent->runAction(moveBy(1.0f, {60, 0}));
    scene_->addChild(parent);
    step(6);
    parent->removeFromParent();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // Coming back into the scene does not revive what the removal stopped. The local pointer kept
    // the node alive in between.
    scene_->addChild(parent);
    const Vec2 at = child->getPosition();
    step(6);
    EXPECT_EQ(child->getPosition(), at);
}

TEST_F(ActionTest, NodeOutsideTheRunningSceneDoesNotAdvance) {
    auto loose = Node::create();
    loose->runAction(moveBy(0.5f, {60, 0}));
    // Out of the tree the action waits with its time unused, so it still needs its full 30 frames
    // after addChild().
    step(30);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene_->addChild(loose);
    step(30);
    EXPECT_EQ(loose->getPosition(), Vec2(60, 0));
}

TEST_F(ActionTest, RemoveSelfInASequenceEndsTheSequenceAndFreesTheNode) {
    std::weak_ptr<Node> weak;
    bool after = false;
    {
        auto n = Node::create();
        weak = n;
        n->runAction(sequence({delayTime(0.1f), removeSelf(), callFunc([&] { after = true; })}));
        // The node is moved into the tree, which becomes its only owner; so weak can tell whether
        // the removal frees it.
        scene_->addChild(std::move(n));
    }
    step(6);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(after);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ActionTest, CallbackMayRemoveItsOwnNodeAndASibling) {
    Node* a = addNode();
    std::weak_ptr<Node> sibling;
    {
        auto b = Node::create();
        b->runAction(moveBy(1.0f, {60, 0}));  // would run later in the same step
        sibling = b;
        scene_->addChild(std::move(b));
    }
    a->runAction(callFuncN([&](Node* self) {
        // lock() keeps the sibling alive until its removal is done. Both nodes go while the
        // frame's actions are still being stepped, so the stepping has to cope with b gone before
        // its turn.
        if (auto b = sibling.lock()) b->removeFromParent();
        self->removeFromParent();
    }));
    step();
    EXPECT_TRUE(sibling.expired());
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ActionTest, CallbackMayRemoveTheSubtreeItRunsIn) {
    std::weak_ptr<Node> parentWeak, childWeak;
    bool after = false;
    {
        auto parent = Node::create();  // no work of its own: only the tree holds it
        auto child = Node::create();
        parentWeak = parent;
        childWeak = child;
        // Removing the parent drops the last outside owner of both nodes while the child's
        // callback is still running. The child has to live until the callback returns, and the
        // rest of the sequence must not run.
        child->runAction(sequence({callFuncN([](Node* self) { self->getParent()->removeFromParent(); }),
                                   callFunc([&] { after = true; })}));
        parent->addChild(std::move(child));
        scene_->addChild(std::move(parent));
    }
    step();
    EXPECT_TRUE(parentWeak.expired());
    EXPECT_TRUE(childWeak.expired());
    EXPECT_FALSE(after);
}

TEST_F(ActionTest, FrameAnimationShowsEachPictureAndRestoresTheFirst) {
    auto sprite = Sprite::create("red_30x20.png");
    Sprite* s = scene_->addChild(sprite);
    // Two pictures of 0.1 s each, six frames apiece: green from step 1, blue by step 7, and the
    // first picture back by step 13.
    s->runAction(animate({"green_8x12.png", "blue_100x10.png"}, 0.1f, 1, true));
    step(1);
    EXPECT_EQ(s->getTextureName(), "green_8x12.png");
    EXPECT_EQ(s->getContentSize(), Size(8, 12));
    step(6);
    EXPECT_EQ(s->getTextureName(), "blue_100x10.png");
    step(6);
    EXPECT_EQ(s->getTextureName(), "red_30x20.png");
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ProgressActionsDriveTheBar) {
    ProgressBar* bar = scene_->addChild(ProgressBar::create("blue_100x10.png"));
    // progressTo starts from the value the first part left: 100 down to 40 in frames 31 to 60.
    bar->runAction(sequence({progressFromTo(0.5f, 0, 100), progressTo(0.5f, 40)}));
    step(15);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    step(15);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    step(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40);
}

}  // namespace
