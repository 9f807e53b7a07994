// The node tree: draw order, visibility and opacity when drawn, transforms
// and space conversions, tags and removal.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/RecordingRenderer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;
using testsupport::RecordingRenderer;

namespace {

// Builds small trees in a shown scene and checks what is drawn, where it lands, and how nodes
// enter, leave and find each other. Draw order is read by rendering one frame into a recorder and
// turning the opacity of each image back into a name. That works because addNamed gives each
// sprite an opacity of its own and notes it in byOpacity_; transforms are checked through the box
// and space conversions instead.
class NodeTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Has to come before the first sprite is made, since the test picture is looked up by its
        // bare file name.
        addResourceSearchPath(QUILLIMAR_TEST_DATA_DIR);
        scene_ = Scene::create();
        show(scene_);
    }
    // A sprite whose drawing is recognisable by its picture (its name is the tag).
    Sprite* addSprite(Node* parent, int z, const std::string& name) {
        auto s = Sprite::create("red_30x20.png");
        s->setName(name);
        return parent->addChild(std::move(s), z);
    }
    std::vector<std::string> drawOrder() {
        // The recorder only sees paths, so tell the sprites apart by their opacity.
        RecordingRenderer r;
        // Renders a real frame, so the order comes from the engine's own traversal. An opacity
        // missing from byOpacity_ makes at() throw, so sprites drawn here must come from addNamed
        // or be registered by hand.
        director().drawFrame(r);
        std::vector<std::string> names;
        for (const auto& c : r.calls)
            if (c.kind == testsupport::DrawCall::Kind::Image) names.push_back(byOpacity_.at(c.opacity));
        return names;
    }
    Sprite* addNamed(Node* parent, int z, const std::string& name) {
        Sprite* s = addSprite(parent, z, name);
        // Counts down from 200 by the number of entries so far: the first sprite gets 200, the
        // second 199. The size has to be read before the new entry goes in, and a test must stay
        // well under 200 sprites for the values to remain distinct.
        const auto op = static_cast<uint8_t>(200 - byOpacity_.size());
        s->setOpacity(op);
        byOpacity_[op] = name;
        return s;
    }
    ScenePtr scene_;
    std::map<uint8_t, std::string> byOpacity_;
};

using Names = std::vector<std::string>;

// --- Draw order ---------------------------------------------------------------------

struct OrderCase {
    const char* name;
    std::vector<std::pair<std::string, int>> children;  // name and z, added in this order
    Names expected;
};

// Lets GoogleTest print the case name on failure; it must stay in the same namespace as OrderCase
// to be found.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawOrder : public NodeTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrder, ByZThenInsertion) {
    for (const auto& [name, z] : GetParam().children) addNamed(scene_.get(), z, name);
    EXPECT_EQ(drawOrder(), GetParam().expected);
}

// In "equalZStable" the z 0 nodes b and d come first, then a and c at z 1, each pair in the order
// it was added.
INSTANTIATE_TEST_SUITE_P(
    Orders, DrawOrder,
    ::testing::Values(OrderCase{"insertionOrder", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
                      OrderCase{"zFirst", {{"a", 2}, {"b", -1}, {"c", 0}}, {"b", "c", "a"}},
                      OrderCase{
                          "equalZStable", {{"a", 1}, {"b", 0}, {"c", 1}, {"d", 0}}, {"b", "d", "a", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Children below zero are drawn before their parent, the others after it. "zero" is added last yet
// comes before "front", because z counts before insertion.
TEST_F(NodeTest, ParentBetweenItsNegativeAndOtherChildren) {
    Sprite* parent = addNamed(scene_.get(), 0, "parent");
    addNamed(parent, 1, "front");
    addNamed(parent, -1, "back");
    addNamed(parent, 0, "zero");
    EXPECT_EQ(drawOrder(), (Names{"back", "parent", "zero", "front"}));
}

TEST_F(NodeTest, NewZGoesAfterSiblingsOfEqualZ) {
    Sprite* a = addNamed(scene_.get(), 0, "a");
    addNamed(scene_.get(), 1, "b");
    addNamed(scene_.get(), 0, "c");
    // A change of z counts as a new arrival: a goes behind b, which was already at z 1. Going back
    // to 0 does not restore its old place; it now follows c.
    a->setLocalZOrder(1);
    EXPECT_EQ(drawOrder(), (Names{"c", "b", "a"}));
    a->setLocalZOrder(0);
    EXPECT_EQ(drawOrder(), (Names{"c", "a", "b"}));
}

TEST_F(NodeTest, InvisibleHidesTheSubtreeAndOpacityDoesNotCascade) {
    Sprite* parent = addNamed(scene_.get(), 0, "parent");
    Sprite* child = addNamed(parent, 0, "child");
    Sprite* hidden = addNamed(scene_.get(), 0, "hidden");
    addNamed(hidden, 0, "hiddenChild");
    hidden->setVisible(false);
    parent->setOpacity(10);
    // The new opacity needs its own entry, or the lookup in drawOrder would throw. If opacity
    // cascaded, the child would not be recorded with its own 199 and could not be found under its
    // name.
    byOpacity_[10] = "parent";
    // The child keeps its own opacity although its parent is nearly transparent.
    EXPECT_EQ(drawOrder(), (Names{"parent", "child"}));
    EXPECT_NE(child->getOpacity(), 10);
}

// --- Transforms ----------------------------------------------------------------------

struct BoxCase {
    const char* name;
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    Rect expected;  // bounding box of a 30 x 20 content in the parent
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture with the parameter interface, which TEST_P needs to offer both the helpers
// and GetParam.
class BoundingBox : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBox, InTheParentsSpace) {
    const BoxCase& c = GetParam();
    // The node is never added to a tree; its box depends on its own properties alone.
    auto n = Node::create();
    n->setContentSize({30, 20});
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    const Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3);
    EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3);
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
}

// The anchor is the point that stays at the position. For "scaledAboutTheAnchor" the 30 x 20
// content becomes 60 x 10, and half of that is taken off (100, 50), giving (70, 45). The quarter
// turn swaps the sides to 20 x 30, so the corner is (100 - 10, 50 - 15) = (90, 35). A scale of -1
// mirrors the content to the left of x = 100, and the box still has a positive width.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoundingBox,
    ::testing::Values(BoxCase{"originAnchor", {100, 50}, {0, 0}, 1, 1, 0, {100, 50, 30, 20}},
                      BoxCase{"centreAnchor", {100, 50}, {0.5f, 0.5f}, 1, 1, 0, {85, 40, 30, 20}},
                      BoxCase{"topRightAnchor", {100, 50}, {1, 1}, 1, 1, 0, {70, 30, 30, 20}},
                      BoxCase{"scaledAboutTheAnchor", {100, 50}, {0.5f, 0.5f}, 2, 0.5f, 0, {70, 45, 60, 10}},
                      BoxCase{"negativeScaleFlips", {100, 50}, {0, 0}, -1, 1, 0, {70, 50, 30, 20}},
                      BoxCase{"quarterTurn", {100, 50}, {0.5f, 0.5f}, 1, 1, 90, {90, 35, 20, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, RotationIsClockwise) {
    Node* parent = scene_->addChild(Node::create());
    parent->setPosition(100, 100);
    parent->setRotation(90);
    Node* child = parent->addChild(Node::create());
    // In the parent's space this is (10, 0). The clockwise quarter turn makes it (0, -10), and the
    // parent's position gives (100, 90); y grows upwards.
    child->setPosition(10, 0);
    // A point to the right of a node turned a quarter clockwise ends up below it.
    const Vec2 w = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 90, 1e-4);
}

TEST_F(NodeTest, WorldAndNodeSpaceAreInverse) {
    Node* a = scene_->addChild(Node::create());
    a->setPosition(320, 568);
    // Unequal scales above a rotated child give a sheared combined transform. Undoing it takes a
    // true matrix inverse, which a test with uniform scale would not demand.
    a->setScale(2, 0.5f);
    a->setRotation(30);
    Node* b = a->addChild(Node::create());
    b->setContentSize({40, 40});
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition(-12, 7);
    b->setRotation(-75);
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -9), Vec2(400, 1000)}) {
        const Vec2 back = b->convertToWorldSpace(b->convertToNodeSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // The node's anchor is where its position puts it in the parent.
    const Vec2 anchorWorld = b->convertToWorldSpace({20, 20});
    // (20, 20) is the middle of the 40 x 40 content and so the anchor. Neither b's rotation nor
    // its scale moves that point, so a alone must map b's position to the same place.
    const Vec2 viaParent = a->convertToWorldSpace({-12, 7});
    EXPECT_NEAR(anchorWorld.x, viaParent.x, 1e-3);
    EXPECT_NEAR(anchorWorld.y, viaParent.y, 1e-3);
}

TEST_F(NodeTest, SpriteIsDrawnAtItsWorldRectangle) {
    Node* layer = scene_->addChild(Node::create());
    layer->setPosition(100, 200);
    Sprite* s = addSprite(layer, 0, "s");
    s->setPosition(15, 10);  // centred anchor: the picture's corner lands at the layer's origin
    // Scaling grows the picture about its centre, which is at (115, 210) in the world. At 60 x 40
    // the corner moves to (115 - 30, 210 - 20) = (85, 190).
    s->setScale(2);
    RecordingRenderer r;
    director().drawFrame(r);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_NEAR(r.calls[0].worldRect.minX(), 85, 1e-3);
    EXPECT_NEAR(r.calls[0].worldRect.minY(), 190, 1e-3);
    EXPECT_NEAR(r.calls[0].worldRect.size.width, 60, 1e-3);
    EXPECT_NEAR(r.calls[0].worldRect.size.height, 40, 1e-3);
}

// --- Tree ----------------------------------------------------------------------------

TEST_F(NodeTest, TagsAndRemoval) {
    Node* a = scene_->addChild(Node::create(), 0, 7);
    scene_->addChild(Node::create(), 0, 8);
    EXPECT_EQ(scene_->getChildByTag(7), a);
    EXPECT_EQ(scene_->getChildByTag(99), nullptr);
    // The typed lookup checks the class as well as the tag; a node of another type gives null
    // instead of a wrong cast.
    EXPECT_EQ(scene_->getChildByTag<Sprite>(7), nullptr);  // not a sprite
    EXPECT_EQ(a->getParent(), scene_.get());
    EXPECT_EQ(a->getScene(), scene_.get());
    EXPECT_TRUE(a->isRunning());
    scene_->removeChildByTag(8);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    // The parent's reference goes with the removal. Without this one the node could be destroyed
    // and the checks below would read a dead object.
    auto keep = a->shared_from_this();
    a->removeFromParent();
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getScene(), nullptr);
    EXPECT_FALSE(a->isRunning());
}

// Journals its entering and leaving in a list it does not own, which must outlive it. The
// overrides do not call the base, yet children are still told, so passing the event down the tree
// does not rest on them.
class LifeNode : public Node {
  public:
    explicit LifeNode(std::vector<std::string>* j, std::string n) : journal(j), name(std::move(n)) {}
    void onEnter() override { journal->push_back(name + ":enter"); }
    void onExit() override { journal->push_back(name + ":exit"); }
    std::vector<std::string>* journal;
    std::string name;
};

TEST_F(NodeTest, EnterAndExitFollowTheRunningTree) {
    std::vector<std::string> j;
    auto parent = std::make_shared<LifeNode>(&j, "parent");
    // The parent is not in a scene yet, so this child enters later, together with it and after it.
    parent->addChild(std::make_shared<LifeNode>(&j, "child"));
    EXPECT_TRUE(j.empty());  // not in a running scene yet
    scene_->addChild(parent);
    // The parent is running, so "late" enters at once. On leaving, the order turns round: children
    // first, in the order they were added, then the parent.
    parent->addChild(std::make_shared<LifeNode>(&j, "late"));
    parent->removeFromParent();
    EXPECT_EQ(j, (std::vector<std::string>{"parent:enter", "child:enter", "late:enter", "child:exit",
                                           "late:exit", "parent:exit"}));
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    Node* a = scene_->addChild(Node::create());
    Node* b = scene_->addChild(Node::create());
    auto child = Node::create();
    a->addChild(child);
    // The second parent refuses the node and logs it, and the first keeps it. Moving a node
    // therefore means removing it first.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("already has a parent"));
}

}  // namespace
