// Sprites, labels, colour layers, the scroll view and the progress bar, with
// the real pictures and font.

#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "common/RecordingRenderer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

using namespace engine;
using testsupport::DrawCall;
using testsupport::RecordingRenderer;

namespace {

class WidgetTest : public testsupport::EngineFixture {
  protected:
    // The base set-up comes first because the lines after it use the engine. The data folder joins
    // the search paths so that tests can name pictures without a folder.
    void SetUp() override {
        EngineFixture::SetUp();
        addResourceSearchPath(QUILLIMAR_TEST_DATA_DIR);
        scene_ = Scene::create();
        show(scene_);
    }
    // Draws one frame into a fresh recorder and returns a copy of its calls in drawing order, so a
    // result holds nothing from earlier frames.
    std::vector<DrawCall> draw() {
        RecordingRenderer r;
        director().drawFrame(r);
        return r.calls;
    }
    ScenePtr scene_;
};

// --- Sprites ----------------------------------------------------------------------

TEST_F(WidgetTest, SpriteTakesThePicturesPixelSize) {
    auto s = Sprite::create("red_30x20.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTexturePath(), std::string(QUILLIMAR_TEST_DATA_DIR) + "/red_30x20.png");
    // Changing the picture also changes the content size. The texture name stays as it was asked
    // for, while the texture path is the resolved one.
    s->setTexture("green_8x12.png");
    EXPECT_EQ(s->getContentSize(), Size(8, 12));
    EXPECT_EQ(s->getTextureName(), "green_8x12.png");
}

TEST_F(WidgetTest, MissingOrBrokenPictureDrawsNothing) {
    // An absent file and a file that is no picture must behave alike: zero size, empty path, a log
    // message and no draw call, although the sprites are in the scene.
    for (const char* name : {"no_such_picture.png", "not_a_picture.png"}) {
        Sprite* s = scene_->addChild(Sprite::create(name));
        EXPECT_EQ(s->getContentSize(), Size(0, 0)) << name;
        EXPECT_EQ(s->getTexturePath(), "") << name;
    }
    EXPECT_TRUE(logged("no_such_picture.png"));
    EXPECT_TRUE(logged("not_a_picture.png"));
    EXPECT_TRUE(draw().empty());
}

// --- Labels -----------------------------------------------------------------------

TEST_F(WidgetTest, LabelSizeComesFromTheFont) {
    // The checks compare labels with each other and use tolerances, so they do not depend on exact
    // font metrics.
    auto one = Label::createWithTTF("W", "Cubano-Regular.ttf", 40);
    auto three = Label::createWithTTF("WWW", "Cubano-Regular.ttf", 40);
    auto big = Label::createWithTTF("W", "Cubano-Regular.ttf", 80);
    auto twoLines = Label::createWithTTF("W\nW", "Cubano-Regular.ttf", 40);
    const Size s1 = one->getContentSize();
    EXPECT_GT(s1.width, 10);
    EXPECT_GT(s1.height, 30);
    EXPECT_NEAR(three->getContentSize().width, 3 * s1.width, 4);
    EXPECT_NEAR(big->getContentSize().width, 2 * s1.width, 3);
    EXPECT_GT(twoLines->getContentSize().height, 1.8f * s1.height);
    // The width of a label is that of its widest line, not the sum of its lines, so two lines of
    // "W" are as wide as one.
    EXPECT_EQ(twoLines->getContentSize().width, s1.width);
}

TEST_F(WidgetTest, LabelDimensionsWrapAndFixTheBox) {
    const std::string text = "many words that will not fit on one short line";
    auto natural = Label::createWithTTF(text, "Cubano-Regular.ttf", 30);
    auto boxed = Label::createWithTTF(text, "Cubano-Regular.ttf", 30, Size(200, 300), TextHAlign::Center);
    // A height of 0 leaves the height open: the text wraps at 200 and the box grows with its
    // lines. More than 2.5 times the single-line height means at least three lines. With 300
    // given, the box keeps that height instead.
    auto wrapped = Label::createWithTTF(text, "Cubano-Regular.ttf", 30, Size(200, 0));
    EXPECT_GT(natural->getContentSize().width, 200);
    EXPECT_EQ(boxed->getContentSize(), Size(200, 300));
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_GT(wrapped->getContentSize().height, 2.5f * natural->getContentSize().height);
}

TEST_F(WidgetTest, LabelKeepsThePlainFontNameAndDrawsWithTheFoundFile) {
    Label* l = scene_->addChild(Label::createWithTTF("Hi", "Cubano-Regular.ttf", 24));
    l->setTextColor({10, 20, 30});
    EXPECT_EQ(l->getStyle().fontFile, "Cubano-Regular.ttf");
    // A copy, because setString measures again and changes the label's size.
    const Size before = l->getContentSize();
    l->setString("Hi there");
    EXPECT_GT(l->getContentSize().width, before.width);
    const auto calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::Text);
    EXPECT_EQ(calls[0].what, "Hi there");
    // The text colour was given without an alpha and is drawn fully opaque.
    EXPECT_EQ(calls[0].color, (Color4B{10, 20, 30, 255}));
}

TEST_F(WidgetTest, LabelWithAMissingFontMeasuresNothing) {
    // A missing font yields a usable label of zero size and a log message.
    auto l = Label::createWithTTF("text", "NoSuchFont.ttf", 24);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logged("NoSuchFont.ttf"));
}

// --- Colour layer -------------------------------------------------------------------

TEST_F(WidgetTest, ColorLayerFillsWithItsAlphaTimesItsOpacity) {
    ColorLayer* l = scene_->addChild(ColorLayer::create({0, 0, 0, 200}, 100, 50));
    l->setPosition(10, 20);
    // The two alphas multiply as fractions of 255: 200 * 128 / 255 is about 100.4, drawn as 100.
    l->setOpacity(128);
    const auto calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::Fill);
    EXPECT_EQ(calls[0].color.a, 100);
    EXPECT_EQ(calls[0].worldRect, Rect(10, 20, 100, 50));
    // Without a size, the layer covers the visible area.
    EXPECT_EQ(ColorLayer::create({1, 2, 3, 4})->getContentSize(), director().getVisibleSize());
}

// --- Scroll view --------------------------------------------------------------------

class ScrollTest : public WidgetTest {
  protected:
    // The view covers (100, 100) to (300, 400) and its content is 1000 high. The vertical offset
    // therefore runs from 300 - 1000 = -700, which shows the top of the content, to 0, which shows
    // its bottom. The tests below count on these numbers.
    void SetUp() override {
        WidgetTest::SetUp();
        view_ = scene_->addChild(ScrollView::create({200, 300}, ScrollView::Direction::Vertical));
        view_->setPosition(100, 100);
        view_->setContentSize({200, 1000});
    }
    // The view belongs to the scene it was added to; this pointer does not own it.
    ScrollView* view_ = nullptr;
};

struct OffsetCase {
    const char* name;
    Vec2 asked, expected;
};

// GoogleTest finds this function by the type of its argument and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollBounds : public ScrollTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(ScrollBounds, OffsetStaysWithinTheContent) {
    view_->setContentOffset(GetParam().asked);
    EXPECT_EQ(view_->getContentOffset(), GetParam().expected);
}

// Offsets beyond the range stop at its ends: -5000 becomes -700 and 40 becomes 0. The limit
// applies to the scrolling axis, so x = 15 passes through a vertical view.
INSTANTIATE_TEST_SUITE_P(Offsets, ScrollBounds,
                         ::testing::Values(OffsetCase{"inside", {0, -350}, {0, -350}},
                                           OffsetCase{"top", {0, -700}, {0, -700}},
                                           OffsetCase{"pastTheTop", {0, -5000}, {0, -700}},
                                           OffsetCase{"pastTheBottom", {0, 40}, {0, 0}},
                                           OffsetCase{"crossAxisUntouched", {15, -10}, {15, -10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTest, ShortContentStaysPinnedToTheTopOfTheView) {
    view_->setContentSize({200, 100});
    // With content lower than the view, 300 - 100 = 200 is the one permitted offset, whatever is
    // asked. Clamping to the usual range would leave the content at the bottom.
    for (Vec2 asked : {Vec2(0, 0), Vec2(0, -50), Vec2(0, 500)}) {
        view_->setContentOffset(asked);
        EXPECT_EQ(view_->getContentOffset(), Vec2(0, 200));  // content top at the view's top
    }
    // A drag inside the view must not pull short content from its place either.
    touchDown({150, 200});
    touchMove({150, 100});
    touchUp({150, 100});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 200));
    EXPECT_EQ(view_->getScrollContentSize(), Size(200, 100));
    EXPECT_EQ(view_->getViewSize(), Size(200, 300));
}

TEST_F(ScrollTest, NarrowContentOfAHorizontalViewStaysAtItsLeftEdge) {
    // The free space, 200 - 120 = 80, stays on the right. Short content keeps to the top in a
    // vertical view and to the left in a horizontal one.
    view_->setDirection(ScrollView::Direction::Horizontal);
    view_->setContentSize({120, 300});
    view_->setContentOffset({40, 0});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollTest, AnimatedOffsetArrivesAfterItsDuration) {
    // Half a second is 30 steps. Nothing moves before the first step, and after 15 the offset is
    // halfway, at -300.
    view_->setContentOffset({0, -600}, 0.5f);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));
    step(15);
    EXPECT_NEAR(view_->getContentOffset().y, -300, 1e-2);
    // Starts while the first animation has 15 steps left. If both kept running, the offset would
    // not end at -100.
    view_->setContentOffset({0, -100}, 0.25f);  // replaces the running animation
    step(15);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -100));
}

TEST_F(ScrollTest, DraggingInsideTheViewScrollsAlongItsAxis) {
    view_->setContentOffset({0, -700});
    touchDown({150, 200});
    // The content follows the finger: -700 + 150 = -550.
    touchMove({190, 350});  // up by 150 (and sideways, ignored)
    touchUp({190, 350});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -550));
    touchDown({150, 200});
    // From -550, a move of 1800 would give 1250; the limit holds it at 0.
    touchMove({150, 2000});  // far past the bottom
    touchUp({150, 2000});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollTest, DragsOutsideTheViewOrWhenDisabledDoNothing) {
    view_->setContentOffset({0, -700});
    // The view begins at (100, 100), so this touch misses it, and a drag counts only if it starts
    // inside. The second drag starts inside but meets a disabled view.
    touchDown({50, 50});  // outside
    touchMove({50, 250});
    touchUp({50, 250});
    view_->setTouchEnabled(false);
    touchDown({150, 200});
    touchMove({150, 300});
    touchUp({150, 300});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -700));
}

TEST_F(ScrollTest, ContentIsClippedToTheView) {
    view_->getContainer()->addChild(Sprite::create("red_30x20.png"));
    const auto calls = draw();
    // The picture must lie between the two clip calls. A missing PopClip would leave the clip in
    // force for whatever is drawn next.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::PushClip);
    EXPECT_EQ(calls[0].worldRect, Rect(100, 100, 200, 300));
    EXPECT_EQ(calls[1].kind, DrawCall::Kind::Image);
    EXPECT_EQ(calls[2].kind, DrawCall::Kind::PopClip);
}

// --- Progress bar -------------------------------------------------------------------

struct BarCase {
    const char* name;
    float percent;
    // The midpoint is the place the bar grows from, as a fraction of the picture. The rate says
    // along which axis the percentage acts: {1, 0} changes the width and leaves the full height.
    Vec2 midpoint, rate;
    Rect expected;  // of the 100 x 10 picture
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressBarRect : public WidgetTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarRect, ShowsThePartThePercentageSays) {
    const BarCase& c = GetParam();
    auto bar = ProgressBar::create("blue_100x10.png");
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    // The rectangle is in the picture's own coordinates, so the bar needs no scene or position
    // here.
    const Rect r = bar->visibleRect();
    EXPECT_NEAR(r.minX(), c.expected.minX(), 1e-3);
    EXPECT_NEAR(r.minY(), c.expected.minY(), 1e-3);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
}

// The left edge is the midpoint's x times the hidden width. At 25 % from the right that is 1 * 75
// = 75, and at 50 % from the middle 0.5 * 50 = 25. A percentage of 250 counts as 100.
INSTANTIATE_TEST_SUITE_P(Bars, ProgressBarRect,
                         ::testing::Values(BarCase{"empty", 0, {0, 0.5f}, {1, 0}, {0, 0, 0, 10}},
                                           BarCase{"fromTheLeft", 30, {0, 0.5f}, {1, 0}, {0, 0, 30, 10}},
                                           BarCase{"full", 100, {0, 0.5f}, {1, 0}, {0, 0, 100, 10}},
                                           BarCase{"clampedAbove", 250, {0, 0.5f}, {1, 0}, {0, 0, 100, 10}},
                                           BarCase{"fromTheRight", 25, {1, 0.5f}, {1, 0}, {75, 0, 25, 10}},
                                           BarCase{
                                               "fromTheMiddle", 50, {0.5f, 0.5f}, {1, 0}, {25, 0, 50, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, ProgressBarDrawsOnlyItsVisiblePart) {
    ProgressBar* bar = scene_->addChild(ProgressBar::create("blue_100x10.png"));
    bar->setPosition(50, 5);  // centred anchor: the picture covers (0,0)-(100,10)
    EXPECT_EQ(bar->getContentSize(), Size(100, 10));
    // An empty bar makes no draw call at all, not one with zero width.
    EXPECT_TRUE(draw().empty());  // 0 %
    bar->setPercentage(40);
    const auto calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    // With no midpoint or rate set, the bar grows from the left at full height, so 40 % of 100
    // gives a width of 40.
    EXPECT_EQ(calls[0].worldRect, Rect(0, 0, 40, 10));
}

}  // namespace
