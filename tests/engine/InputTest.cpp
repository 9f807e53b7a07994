// Touch and key dispatch: who is asked first, claiming, swallowing, enabling,
// multi-touch, the back key, and listeners that change the tree under them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Drives the director's touch and key dispatch against small node trees and checks exactly who
// heard what, in which order. Each test hangs listeners on nodes of a scene that SetUp has already
// shown, then sends input through the touch helpers or the director. The touch listeners made by
// addTouchNode append to one shared journal, so a wrong order, a missing call and an extra call
// all show up as a difference from the expected list.
class InputTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        show(scene_);
    }
    // A node at z with a single-touch listener that claims when `claims`,
    // writing "<name>:<phase>" to the journal.
    TouchListener* addTouchNode(Node* parent, const std::string& name, int z, bool claims, bool swallows) {
        // The parent owns the node and the node's listener list holds the listener, so the pointer
        // returned below is a plain handle. It is good for switching `enabled` while the node
        // lives, and must not be used once the node is gone.
        Node* n = parent->addChild(Node::create(), z);
        n->setName(name);
        auto l = std::make_shared<TouchListener>();
        l->swallowTouches = swallows;
        // The name and the answer are captured by value because the callback runs long after this
        // call has returned. A listener that answers false here is expected to journal nothing but
        // its "began".
        l->onTouchBegan = [this, name, claims](const Touch&) {
            journal_.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](const Touch&) { journal_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](const Touch&) { journal_.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { journal_.push_back(name + ":cancelled"); };
        return n->addTouchListener(l);
    }
    // One whole gesture. The nodes are given no content size and still hear it, so routing in
    // these tests depends on tree order and not on where the finger is.
    void drag() {
        touchDown({10, 10});
        touchMove({20, 20});
        touchUp({20, 20});
    }
    ScenePtr scene_;
    // Grows over the whole test. Clear it between two gestures that are to be compared separately.
    std::vector<std::string> journal_;
};

using Journal = std::vector<std::string>;

// --- Routing table -----------------------------------------------------------------

struct ListenerSpec {
    const char* name;
    int z;
    bool claims;
    // Takes effect only together with a claim; a swallower that answers false lets the touch go on
    // to the next listener.
    bool swallows;
};

struct RoutingCase {
    const char* name;
    std::vector<ListenerSpec> listeners;  // added to the scene in this order
    Journal expected;                     // for a down, move, up
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoutingCase. Failures then print the case name instead of raw bytes.
void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchRouting : public InputTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(TouchRouting, DownMoveUp) {
    // The order of adding is part of the case: with equal z the node added later is drawn on top
    // and so is asked first.
    for (const ListenerSpec& s : GetParam().listeners)
        addTouchNode(scene_.get(), s.name, s.z, s.claims, s.swallows);
    drag();
    EXPECT_EQ(journal_, GetParam().expected);
}

// With "low" and "high" both at z 0, "high" was added last and hears each phase first. In the last
// case "high" is asked first but declines, so its swallow flag has no effect; "low" claims and
// gets the move and the end. The lambda makes the case name part of the test name, so names must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Routing, TouchRouting,
    ::testing::Values(
        RoutingCase{"drawnOnTopIsAskedFirst",
                    {{"low", 0, true, false}, {"high", 0, true, false}},
                    {"high:began", "low:began", "high:moved", "low:moved", "high:ended", "low:ended"}},
        RoutingCase{"zOrderBeatsInsertion",
                    {{"front", 5, true, false}, {"back", -1, true, false}, {"middle", 0, true, false}},
                    {"front:began", "middle:began", "back:began", "front:moved", "middle:moved", "back:moved",
                     "front:ended", "middle:ended", "back:ended"}},
        RoutingCase{"swallowingHidesTheTouchFromTheRest",
                    {{"low", 0, true, false}, {"high", 1, true, true}},
                    {"high:began", "high:moved", "high:ended"}},
        RoutingCase{"onlyAClaimingListenerHearsTheRest",
                    {{"claimer", 0, true, false}, {"looker", 1, false, true}},
                    {"looker:began", "claimer:began", "claimer:moved", "claimer:ended"}},
        RoutingCase{"unclaimedSwallowerSwallowsNothing",
                    {{"low", 0, true, true}, {"high", 1, false, true}},
                    {"high:began", "low:began", "low:moved", "low:ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Listener state and the tree ----------------------------------------------------

TEST_F(InputTest, ChildrenAreAskedBeforeTheirParentAndNegativeZAfter) {
    // Asking runs opposite to drawing. The tree draws behind (z -1), parent, child (z 0), so the
    // touch visits child, parent, behind.
    Node* parent = scene_->addChild(Node::create());
    parent->setName("parent");
    auto pl = std::make_shared<TouchListener>();
    // Written by hand because addTouchNode would put the listener on a new child, not on the
    // parent itself. It declines like the other two, so nothing can end the round early.
    pl->onTouchBegan = [this](const Touch&) {
        journal_.push_back("parent:began");
        return false;
    };
    parent->addTouchListener(pl);
    addTouchNode(parent, "behind", -1, false, false);
    addTouchNode(parent, "child", 0, false, false);
    touchDown({1, 1});
    EXPECT_EQ(journal_, (Journal{"child:began", "parent:began", "behind:began"}));
}

TEST_F(InputTest, DisabledListenersAreSkipped) {
    // Both listeners claim and swallow, so exactly one of them hears each gesture, and the journal
    // shows which one the flag let through.
    TouchListener* high = addTouchNode(scene_.get(), "high", 1, true, true);
    addTouchNode(scene_.get(), "low", 0, true, true);
    high->enabled = false;
    drag();
    EXPECT_EQ(journal_, (Journal{"low:began", "low:moved", "low:ended"}));
    journal_.clear();
    high->enabled = true;
    drag();
    EXPECT_EQ(journal_, (Journal{"high:began", "high:moved", "high:ended"}));
}

TEST_F(InputTest, InvisibleNodesStillListen) {
    addTouchNode(scene_.get(), "hidden", 0, true, false);
    // Hiding stops drawing but not listening; a listener that should go quiet has to be disabled
    // or removed.
    scene_->getChildren()[0]->setVisible(false);
    touchDown({1, 1});
    EXPECT_EQ(journal_, Journal{"hidden:began"});
}

TEST_F(InputTest, ListenerOfARemovedNodeHearsNoMore) {
    addTouchNode(scene_.get(), "gone", 0, true, false);
    touchDown({1, 1});
    // The listener has claimed the touch by now. Removing its node ends the claim: neither the
    // move, the end nor a cancel is reported to it.
    scene_->removeAllChildren();
    touchMove({2, 2});
    touchUp({2, 2});
    EXPECT_EQ(journal_, Journal{"gone:began"});
}

TEST_F(InputTest, NodeMayRemoveItselfInItsOwnTouchCallback) {
    std::weak_ptr<Node> weak;
    {
        // The block ends the local shared pointers to node and listener before any touch is sent.
        // Otherwise they would keep the node alive and the weak pointer could not expire.
        auto n = Node::create();
        weak = n;
        auto l = std::make_shared<TouchListener>();
        // The callback captures a raw pointer on purpose. A shared pointer would make a cycle of
        // node, listener and callback, and the node would never be freed.
        Node* raw = n.get();
        l->onTouchBegan = [this, raw](const Touch&) {
            // The journal is written after the removal, through the captured `this`. The
            // dispatcher therefore has to keep the running callback alive although its node has
            // just left the tree.
            raw->removeFromParent();
            journal_.push_back("removed");
            return true;
        };
        n->addTouchListener(l);
        scene_->addChild(std::move(n), 1);
    }
    addTouchNode(scene_.get(), "below", 0, true, false);
    drag();
    // Expiry shows that the dispatcher holds no reference to the removed node once the gesture is
    // over.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(journal_, (Journal{"removed", "below:began", "below:moved", "below:ended"}));
}

TEST_F(InputTest, TouchCarriesItsStartAndPreviousPoints) {
    std::vector<Touch> seen;
    auto l = std::make_shared<TouchListener>();
    // Stores copies, so each entry keeps the points as they were at that phase: index 0 is the
    // down, 1 the move, 2 the up.
    l->onTouchBegan = [&](const Touch& t) {
        seen.push_back(t);
        return true;
    };
    l->onTouchMoved = [&](const Touch& t) { seen.push_back(t); };
    l->onTouchEnded = [&](const Touch& t) { seen.push_back(t); };
    scene_->addTouchListener(l);
    touchDown({10, 20});
    touchMove({30, 40});
    touchUp({50, 60});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].startLocation, Vec2(10, 20));
    EXPECT_EQ(seen[1].previousLocation, Vec2(10, 20));
    EXPECT_EQ(seen[2].getLocation(), Vec2(50, 60));
    // The previous point follows the finger from event to event, (30, 40) here, while the start
    // stays at (10, 20) throughout.
    EXPECT_EQ(seen[2].previousLocation, Vec2(30, 40));
    EXPECT_EQ(seen[2].startLocation, Vec2(10, 20));
}

TEST_F(InputTest, MultiTouchListenerGetsTheTouchesNotSwallowedBeforeIt) {
    std::vector<std::vector<int>> batches;
    auto multi = std::make_shared<MultiTouchListener>();
    multi->onTouchesBegan = [&](const std::vector<Touch>& ts) {
        std::vector<int> ids;
        for (const Touch& t : ts) ids.push_back(t.id);
        batches.push_back(ids);
    };
    scene_->addChild(Node::create(), 0)->addMultiTouchListener(multi);
    // Drawn above the multi-touch listener: claims and swallows touch 1 only.
    auto single = std::make_shared<TouchListener>();
    single->swallowTouches = true;
    // Claims by finger: touch 1 is taken and swallowed, touch 0 is declined and travels on to the
    // node below.
    single->onTouchBegan = [](const Touch& t) { return t.id == 1; };
    scene_->addChild(Node::create(), 1)->addTouchListener(single);

    // Built by hand so that both fingers arrive in a single dispatch. The multi-touch listener
    // must then get one batch holding id 0 alone.
    Touch a, b;
    a.id = 0;
    a.location = {1, 1};
    b.id = 1;
    b.location = {2, 2};
    director().dispatchTouches(TouchPhase::Began, {a, b});
    EXPECT_EQ(batches, (std::vector<std::vector<int>>{{0}}));
}

TEST_F(InputTest, KeyListenersHearTheBackKey) {
    std::vector<std::string> keys;
    auto l = std::make_shared<KeyListener>();
    l->onKeyPressed = [&](KeyCode k) { keys.push_back("down:" + std::to_string(static_cast<int>(k))); };
    l->onKeyReleased = [&](KeyCode k) { keys.push_back("up:" + std::to_string(static_cast<int>(k))); };
    KeyListener* raw = scene_->addKeyListener(l);
    director().dispatchKey(KeyCode::Back, true);
    director().dispatchKey(KeyCode::Back, false);
    // The third dispatch must leave no trace, so the expected list ends with the first release.
    // The 6 in it is the numeric value of KeyCode::Back, which this test pins.
    raw->enabled = false;
    director().dispatchKey(KeyCode::Back, true);
    EXPECT_EQ(keys, (std::vector<std::string>{"down:6", "up:6"}));
}

// A modal listener takes the key events (pressed and released, handled or
// not) from everything under it; listeners drawn over it still hear first.
// Disabled, or gone, it takes nothing; closing itself in its handler still
// takes the key that closed it.
TEST_F(InputTest, ASwallowingKeyListenerHidesKeysFromTheListenersUnderIt) {
    Journal keys;
    auto listen = [&](Node* node, const std::string& name, bool swallows, bool hearsRelease) {
        auto l = std::make_shared<KeyListener>();
        l->swallowKeys = swallows;
        l->onKeyPressed = [&keys, name](KeyCode) { keys.push_back(name + ":down"); };
        // Without a release handler the listener still takes releases. The modal is built this
        // way, to show that swallowing does not depend on having a handler.
        if (hearsRelease) l->onKeyReleased = [&keys, name](KeyCode) { keys.push_back(name + ":up"); };
        return node->addKeyListener(l);
    };
    listen(scene_.get(), "scene", false, true);
    listen(scene_->addChild(Node::create(), 0), "under", false, true);
    Node* modal = scene_->addChild(Node::create(), 10);
    KeyListener* taker = listen(modal, "modal", true, false);
    listen(scene_->addChild(Node::create(), 20), "over", false, true);
    auto press = [&] {
        director().dispatchKey(KeyCode::Back, true);
        director().dispatchKey(KeyCode::Back, false);
    };

    press();
    EXPECT_EQ(keys, (Journal{"over:down", "modal:down", "over:up"}));

    keys.clear();
    // With the modal disabled, keys reach the rest in reverse draw order: z 20, z 0, and the scene
    // itself last.
    taker->enabled = false;
    press();
    EXPECT_EQ(keys, (Journal{"over:down", "under:down", "scene:down", "over:up", "under:up", "scene:up"}));

    keys.clear();
    taker->enabled = true;
    // The press that closes the modal stays hidden from "under" and "scene". The release is a
    // separate dispatch made after the modal has gone, so it reaches both. From here on `modal`
    // and `taker` must not be used again.
    taker->onKeyPressed = [&](KeyCode) {
        keys.push_back("modal:closes");
        modal->removeFromParent();
    };
    press();
    EXPECT_EQ(keys, (Journal{"over:down", "modal:closes", "over:up", "under:up", "scene:up"}));
}

TEST_F(InputTest, OnlyTheSceneOnTopHearsInput) {
    addTouchNode(scene_.get(), "below", 0, true, false);
    std::vector<std::string> keys;
    auto kl = std::make_shared<KeyListener>();
    kl->onKeyReleased = [&](KeyCode) { keys.push_back("below"); };
    scene_->addKeyListener(kl);
    auto top = Scene::create();
    addTouchNode(top.get(), "top", 0, true, false);
    // The step comes between the push and the input, so the new scene is in charge when the drag
    // starts. Both scenes write to the same journal, so a touch leaking to the lower one would be
    // seen.
    director().pushScene(top);
    step();
    drag();
    director().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(journal_, (Journal{"top:began", "top:moved", "top:ended"}));
    EXPECT_TRUE(keys.empty());
}

}  // namespace
