// Offscreen drawing of small known scenes through the SDL renderer, compared
// with the pixels they must produce. Each test runs twice: with the scaled
// picture cache of software renderers and with plain textured triangles, so
// both paths are held to the same picture.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ProgressBar.h"
#include "engine/ScrollView.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "platform/common/WorkerPool.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using engine::Color4B;
using engine::Vec2;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

void writePng(const std::string& path, int w, int h, const std::function<Color4B(int x, int y)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Color4B c = colour(x, y);
            row[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3) {
    const int d = std::max(
        {std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") want ("
           << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
}

class RendererPixelTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resize(64, 64);
        engine::addResourceSearchPath(writableDir());
        // 20 x 20, its quarters red (top left), green (top right), blue
        // (bottom left) and white (bottom right).
        writePng(writableDir() + "quad.png", 20, 20, [](int x, int y) {
            if (y < 10) return x < 10 ? kRed : kGreen;
            return x < 10 ? kBlue : kWhite;
        });
        writePng(writableDir() + "white.png", 8, 8, [](int, int) { return kWhite; });
        writePng(writableDir() + "red.png", 8, 8, [](int, int) { return kRed; });
        writePng(writableDir() + "blue.png", 8, 8, [](int, int) { return kBlue; });
    }
    void TearDown() override {
        off_.reset();
        EngineFixture::TearDown();
    }

    // A target of w x h pixels showing a visible area of w x h design units.
    void resize(int w, int h) {
        director().setFrameSize(engine::Size(static_cast<float>(w), static_cast<float>(h)));
        director().setDesignResolution(engine::Size(static_cast<float>(w), static_cast<float>(h)),
                                       engine::FitPolicy::FixedWidth);
        off_ = std::make_unique<platform::OffscreenRenderer>(w, h);
        ASSERT_TRUE(off_->ok());
        off_->setUsesScaledCache(GetParam());
    }

    engine::Layer* showLayer() {
        auto scene = engine::Scene::create();
        engine::Layer* layer = scene->addChild(engine::Layer::create());
        show(scene);
        return layer;
    }
    void draw() { off_->drawFrame(director()); }
    // The pixel holding the world point (x, y).
    Color4B at(float x, float y) const {
        return off_->pixel(static_cast<int>(std::floor(x)),
                           off_->height() - 1 - static_cast<int>(std::floor(y)));
    }
    // The bounding box of pixels brighter than `threshold` in any channel (world units; empty if none).
    engine::Rect ink(int threshold = 100) const {
        return inkWhere([threshold](Color4B c) { return std::max({c.r, c.g, c.b}) > threshold; });
    }
    engine::Rect inkWhere(const std::function<bool(Color4B)>& pick) const {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (int y = 0; y < off_->height(); ++y)
            for (int x = 0; x < off_->width(); ++x) {
                if (!pick(off_->pixel(x, y))) continue;
                const int wy = off_->height() - 1 - y;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, wy), y1 = std::max(y1, wy);
            }
        if (x1 < 0) return {};
        return engine::Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                            static_cast<float>(y1 - y0 + 1));
    }
    int countWhere(const std::function<bool(Color4B)>& pick) const {
        int n = 0;
        for (int y = 0; y < off_->height(); ++y)
            for (int x = 0; x < off_->width(); ++x) n += pick(off_->pixel(x, y)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<platform::OffscreenRenderer> off_;
};

struct QuadCase {
    const char* name;
    Vec2 anchor, position;
    float scaleX, scaleY, rotation;
    bool flipX, flipY;
    // Where the picture must land (a square) and the colours of its quarters.
    float x0, y0, size;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

TEST_P(RendererPixelTest, PicturesFollowAnchorScaleRotationAndFlips) {
    const QuadCase cases[] = {
        {"centred", {0.5f, 0.5f}, {32, 32}, 1, 1, 0, false, false, 22, 22, 20, kRed, kGreen, kBlue, kWhite},
        {"anchor bottom left",
         {0, 0},
         {10, 10},
         1,
         1,
         0,
         false,
         false,
         10,
         10,
         20,
         kRed,
         kGreen,
         kBlue,
         kWhite},
        {"anchor top right",
         {1, 1},
         {50, 50},
         1,
         1,
         0,
         false,
         false,
         30,
         30,
         20,
         kRed,
         kGreen,
         kBlue,
         kWhite},
        {"scaled up", {0.5f, 0.5f}, {32, 32}, 2, 2, 0, false, false, 12, 12, 40, kRed, kGreen, kBlue, kWhite},
        {"scaled down",
         {0.5f, 0.5f},
         {32, 32},
         0.5f,
         0.5f,
         0,
         false,
         false,
         27,
         27,
         10,
         kRed,
         kGreen,
         kBlue,
         kWhite},
        {"flipped x", {0.5f, 0.5f}, {32, 32}, 1, 1, 0, true, false, 22, 22, 20, kGreen, kRed, kWhite, kBlue},
        {"flipped y", {0.5f, 0.5f}, {32, 32}, 1, 1, 0, false, true, 22, 22, 20, kBlue, kWhite, kRed, kGreen},
        {"mirrored by scale",
         {0.5f, 0.5f},
         {32, 32},
         -1,
         1,
         0,
         false,
         false,
         22,
         22,
         20,
         kGreen,
         kRed,
         kWhite,
         kBlue},
        {"rotated 90 clockwise",
         {0.5f, 0.5f},
         {32, 32},
         1,
         1,
         90,
         false,
         false,
         22,
         22,
         20,
         kBlue,
         kRed,
         kWhite,
         kGreen},
        {"rotated 180",
         {0.5f, 0.5f},
         {32, 32},
         1,
         1,
         180,
         false,
         false,
         22,
         22,
         20,
         kWhite,
         kBlue,
         kGreen,
         kRed},
        {"scaled and flipped", {0, 0}, {4, 4}, 2, 2, 0, true, false, 4, 4, 40, kGreen, kRed, kWhite, kBlue},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Layer* layer = showLayer();
        auto sprite = engine::Sprite::create("quad.png");
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(c.position);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        layer->addChild(sprite);
        draw();
        const float q = c.size / 4;
        EXPECT_TRUE(near(at(c.x0 + q, c.y0 + 3 * q), c.topLeft));
        EXPECT_TRUE(near(at(c.x0 + 3 * q, c.y0 + 3 * q), c.topRight));
        EXPECT_TRUE(near(at(c.x0 + q, c.y0 + q), c.bottomLeft));
        EXPECT_TRUE(near(at(c.x0 + 3 * q, c.y0 + q), c.bottomRight));
        // Nothing beyond the square's edges.
        const engine::Rect box = ink(20);
        EXPECT_NEAR(box.minX(), c.x0, 1.0f);
        EXPECT_NEAR(box.minY(), c.y0, 1.0f);
        EXPECT_NEAR(box.maxX(), c.x0 + c.size, 1.0f);
        EXPECT_NEAR(box.maxY(), c.y0 + c.size, 1.0f);
    }
}

TEST_P(RendererPixelTest, PicturesFarOutsideOrFarLargerThanTheScreen) {
    engine::Layer* layer = showLayer();
    auto parked = engine::Sprite::create("red.png");  // a popup waiting off-screen
    parked->setPosition(-500, 32);
    parked->setScale(4);
    layer->addChild(parked);
    auto huge = engine::Sprite::create("quad.png");  // a pulse blown up 400 times
    huge->setPosition(32 - 2000, 32 + 2000);
    huge->setScale(400);
    layer->addChild(huge);
    draw();
    // The screen shows the middle of the giant's bottom right quarter.
    EXPECT_TRUE(near(at(2, 2), kWhite));
    EXPECT_TRUE(near(at(62, 62), kWhite));
    EXPECT_EQ(off_->sdl().scaledCount(), 0u);  // no copy for either
}

TEST_P(RendererPixelTest, RotationByAnyAngleIsExact) {
    engine::Layer* layer = showLayer();
    auto sprite = engine::Sprite::create("white.png");  // 8 x 8
    sprite->setScale(2.5f);                             // 20 x 20 on screen
    sprite->setPosition(32, 32);
    sprite->setRotation(45);
    layer->addChild(sprite);
    draw();
    // A diamond reaching 14.1 units from the centre along the axes.
    for (Vec2 p : {Vec2(32, 32), Vec2(32, 44), Vec2(32, 20), Vec2(20, 32), Vec2(44, 32), Vec2(37, 37)})
        EXPECT_TRUE(near(at(p.x, p.y), kWhite)) << p.x << "," << p.y;
    // The corners of the unrotated square are outside it.
    for (Vec2 p : {Vec2(41, 41), Vec2(23, 41), Vec2(41, 23), Vec2(23, 23), Vec2(32, 48)})
        EXPECT_TRUE(near(at(p.x, p.y), kBlack)) << p.x << "," << p.y;
}

TEST_P(RendererPixelTest, ATurnedPictureKeepsItsQuartersAndItsEdges) {
    // quad.png blown up 4 times (80 x 80) and turned 30 degrees clockwise,
    // taller than a strip of rows: each quarter's centre shows its colour
    // (mirrored as asked), and just outside each edge is the black below.
    resize(200, 200);
    struct Case {
        const char* name;
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    for (const Case& c : {Case{"upright", false, false, kRed, kGreen, kBlue, kWhite},
                          Case{"mirrored", true, false, kGreen, kRed, kWhite, kBlue},
                          Case{"upside down", false, true, kBlue, kWhite, kRed, kGreen}}) {
        SCOPED_TRACE(c.name);
        engine::Layer* layer = showLayer();
        auto sprite = engine::Sprite::create("quad.png");
        sprite->setScale(4);
        sprite->setRotation(30);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setPosition(100, 100);
        layer->addChild(sprite);
        draw();
        const float turn = 30.0f * 3.14159265f / 180.0f;
        // A point of the sprite's own frame (from its centre, y up), on screen.
        auto onScreen = [&](float dx, float dy) {
            return Vec2(100 + dx * std::cos(turn) + dy * std::sin(turn),
                        100 - dx * std::sin(turn) + dy * std::cos(turn));
        };
        const std::pair<Vec2, Color4B> quarters[] = {{onScreen(-20, 20), c.topLeft},
                                                     {onScreen(20, 20), c.topRight},
                                                     {onScreen(-20, -20), c.bottomLeft},
                                                     {onScreen(20, -20), c.bottomRight}};
        for (const auto& [p, colour] : quarters) EXPECT_TRUE(near(at(p.x, p.y), colour)) << p.x << "," << p.y;
        for (const Vec2 p : {onScreen(0, 43), onScreen(0, -43), onScreen(43, 0), onScreen(-43, 0)})
            EXPECT_TRUE(near(at(p.x, p.y), kBlack)) << p.x << "," << p.y;
    }
}

TEST_P(RendererPixelTest, NestedTransformsCompose) {
    engine::Layer* layer = showLayer();
    auto parent = engine::Node::create();
    parent->setPosition(32, 32);
    parent->setRotation(90);
    parent->setScale(2);
    auto child = engine::Sprite::create("quad.png");
    child->setAnchorPoint({0, 0});
    child->setScale(0.5f);
    parent->addChild(child);
    layer->addChild(parent);
    draw();
    // The child fills (0,0)-(10,10) of its parent: on screen (32,12)-(52,32), turned a quarter clockwise.
    EXPECT_TRUE(near(at(37, 27), kBlue));
    EXPECT_TRUE(near(at(47, 27), kRed));
    EXPECT_TRUE(near(at(37, 17), kWhite));
    EXPECT_TRUE(near(at(47, 17), kGreen));
    EXPECT_TRUE(near(at(30, 22), kBlack));
    EXPECT_TRUE(near(at(42, 34), kBlack));
}

TEST_P(RendererPixelTest, OpacityAndTintBlendOverWhatIsBelow) {
    struct Case {
        const char* name;
        Color4B below;  // the layer under the sprite
        uint8_t opacity;
        engine::Color3B tint;
        Color4B expected;
    } cases[] = {
        {"opaque", kBlack, 255, engine::Color3B::white(), kWhite},
        {"half over black", kBlack, 128, engine::Color3B::white(), {128, 128, 128, 255}},
        {"tinted", kBlack, 255, {255, 0, 0}, kRed},
        {"tinted half over red", kRed, 128, {0, 0, 255}, {127, 0, 128, 255}},
        {"invisible", kGreen, 0, engine::Color3B::white(), kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Layer* layer = showLayer();
        layer->addChild(engine::ColorLayer::create(c.below));
        auto sprite = engine::Sprite::create("white.png");
        sprite->setPosition(32, 32);
        sprite->setScale(3);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        layer->addChild(sprite);
        draw();
        EXPECT_TRUE(near(at(32, 32), c.expected));
        EXPECT_TRUE(near(at(5, 5), c.below));
    }
}

TEST_P(RendererPixelTest, AFrameStartsBlackUnlessAnOpaquePictureCoversIt) {
    // Half-transparent red: covering the screen, yet what lies below shows.
    writePng(writableDir() + "glass.png", 8, 8, [](int, int) { return Color4B{255, 0, 0, 128}; });
    struct Case {
        const char* name;
        const char* picture;
        float scale;
        uint8_t opacity;
        Color4B centre, corner;
    } cases[] = {
        {"opaque, covering", "red.png", 8, 255, kRed, kRed},
        {"opaque, smaller than the screen", "red.png", 4, 255, kRed, kBlack},
        {"opaque at half opacity", "red.png", 8, 128, {128, 0, 0, 255}, {128, 0, 0, 255}},
        {"half-transparent, covering", "glass.png", 8, 255, {128, 0, 0, 255}, {128, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A white frame first: none of it may show through the next frame.
        engine::Layer* layer = showLayer();
        auto white = engine::Sprite::create("white.png");
        white->setPosition(32, 32);
        white->setScale(8);
        layer->addChild(white);
        draw();
        ASSERT_TRUE(near(at(1, 1), kWhite));
        white->setVisible(false);
        auto sprite = engine::Sprite::create(c.picture);
        sprite->setPosition(32, 32);
        sprite->setScale(c.scale);
        sprite->setOpacity(c.opacity);
        layer->addChild(sprite);
        draw();
        EXPECT_TRUE(near(at(32, 32), c.centre));
        EXPECT_TRUE(near(at(1, 1), c.corner));
        EXPECT_TRUE(near(at(62, 62), c.corner));
    }
}

// A dimmed backdrop over a screen whose picture covers the whole target:
// the frame's clear is left out, and the dim must still blend over the
// picture (from the renderer's very first frame on), not replace it.
TEST_P(RendererPixelTest, ATranslucentFillOverACoveringPictureDimsIt) {
    engine::Layer* layer = showLayer();
    auto red = engine::Sprite::create("red.png");
    red->setPosition(32, 32);
    red->setScale(8);
    layer->addChild(red);
    layer->addChild(engine::ColorLayer::create({0, 0, 0, 128}));
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        draw();
        EXPECT_TRUE(near(at(32, 32), {127, 0, 0, 255}));
        EXPECT_EQ(at(32, 32).a, 255);
    }
}

TEST_P(RendererPixelTest, APictureScaledFromFrameToFrameKeepsItsPlaceAndOrientation) {
    // A growing pop-up: every frame at a new size, which software renderers
    // scale on the fly rather than copy.
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "upright");
        engine::Layer* layer = showLayer();
        auto sprite = engine::Sprite::create("quad.png");
        sprite->setPosition(32, 32);
        sprite->setFlippedX(flip);
        layer->addChild(sprite);
        for (const float scale : {1.0f, 1.2f, 1.6f, 2.0f, 2.4f}) {
            SCOPED_TRACE(scale);
            sprite->setScale(scale);
            draw();
            const float side = 20 * scale;
            const engine::Rect box = ink(0);
            EXPECT_NEAR(box.minX(), 32 - side / 2, 1.01f);
            EXPECT_NEAR(box.maxX(), 32 + side / 2, 1.01f);
            EXPECT_NEAR(box.minY(), 32 - side / 2, 1.01f);
            EXPECT_NEAR(box.maxY(), 32 + side / 2, 1.01f);
            const float in = side / 4;
            EXPECT_TRUE(near(at(32 - in, 32 + in), flip ? kGreen : kRed));
            EXPECT_TRUE(near(at(32 + in, 32 + in), flip ? kRed : kGreen));
            EXPECT_TRUE(near(at(32 - in, 32 - in), flip ? kWhite : kBlue));
            EXPECT_TRUE(near(at(32 + in, 32 - in), flip ? kBlue : kWhite));
        }
    }
}

TEST_P(RendererPixelTest, ScaledCopiesStayWithinAFewScreenfulsOfTheTarget) {
    if (!GetParam()) GTEST_SKIP() << "no copies on this path";
    resize(512, 512);  // 1 MiB a screenful
    for (int i = 0; i < 8; ++i)
        writePng(writableDir() + "p" + std::to_string(i) + ".png", 16, 16, [i](int, int) {
            return Color4B{static_cast<uint8_t>(30 * i), 0, 255, 255};
        });
    engine::Layer* layer = showLayer();
    engine::Sprite* shown = nullptr;
    for (int i = 0; i < 8; ++i) {  // a screenful copy of another picture each frame
        if (shown) shown->setVisible(false);
        auto sprite = engine::Sprite::create("p" + std::to_string(i) + ".png");
        sprite->setPosition(256, 256);
        sprite->setScale(32);
        shown = layer->addChild(sprite);
        draw();
        EXPECT_LE(off_->sdl().scaledBytes(), size_t{4} << 20) << "frame " << i;
    }
    EXPECT_TRUE(near(at(256, 256), {210, 0, 255, 255}));

    // Blown up beyond the target: only the tiles on the target are kept.
    shown->setVisible(false);
    off_->sdl().clearCaches();
    auto huge = engine::Sprite::create("quad.png");
    huge->setPosition(256, 256);
    huge->setScale(60);  // 1200 x 1200
    layer->addChild(huge);
    draw();
    EXPECT_GT(off_->sdl().scaledBytes(), 0u);
    EXPECT_LE(off_->sdl().scaledBytes(), size_t{512 + 2 * 256} * (512 + 2 * 256) * 4);
    EXPECT_TRUE(near(at(100, 400), kRed));
    EXPECT_TRUE(near(at(400, 400), kGreen));
    EXPECT_TRUE(near(at(100, 100), kBlue));
    EXPECT_TRUE(near(at(400, 100), kWhite));
}

TEST_P(RendererPixelTest, AScaledPictureShowsTheSamePixelsAsACaptureWhereverItSlides) {
    // 12 x 12 blocks of 8 x 8 pixels in distinct colours, some of them half
    // transparent, blown up: 6 times, larger than the target, so frames draw
    // it from tiles; 1.5 times, from one copy of its own. At every step of
    // its slide each pixel must be what a capture (one scaled copy of the
    // whole, made by SDL) shows there.
    if (!GetParam()) GTEST_SKIP() << "no copies on this path";
    writePng(writableDir() + "blocks.png", 96, 96, [](int x, int y) {
        const int b = (x / 8) * 12 + y / 8;
        return Color4B{static_cast<uint8_t>(b * 37), static_cast<uint8_t>(b * 91),
                       static_cast<uint8_t>(b * 53), static_cast<uint8_t>(b % 3 == 0 ? 128 : 255)};
    });
    resize(120, 200);
    engine::Layer* layer = showLayer();
    layer->addChild(engine::ColorLayer::create(kBlue));
    auto sprite = engine::Sprite::create("blocks.png");
    layer->addChild(sprite);
    platform::OffscreenRenderer still(120, 200);
    still.sdl().setStillFrames(true);
    const struct {
        float scale;
        std::vector<Vec2> slide;
    } cases[] = {
        {6, {{-150, 100}, {-37.4f, 61.3f}, {60, 100}, {143.6f, 270.2f}, {250, -100}}},  // 576 x 576
        {1.5f, {{60, 100}, {12, 180}, {100, 30}}},  // 144 x 144, its edges on whole pixels
    };
    for (const auto& c : cases) {
        sprite->setScale(c.scale);
        draw();  // a new size is taken for an animation in its first frame
        for (const Vec2 at : c.slide) {
            SCOPED_TRACE(testing::Message() << "x" << c.scale << " at " << at.x << "," << at.y);
            sprite->setPosition(at);
            draw();
            still.drawFrame(director());
            int differ = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 120; ++x) {
                    const Color4B a = off_->pixel(x, y), b = still.pixel(x, y);
                    differ += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 4;
                }
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST_P(RendererPixelTest, APictureOfOneColourIsDrawnFromOneSharedTileAtAnySize) {
    // A dimming backdrop: one half-transparent colour, blown up far beyond
    // the target and sliding (edges on whole pixels, where frames and
    // captures agree). Frames draw it from one small tile of that colour,
    // with the pixels a capture shows, whatever its size.
    if (!GetParam()) GTEST_SKIP() << "no copies on this path";
    writePng(writableDir() + "dim.png", 16, 24, [](int, int) { return Color4B{31, 11, 2, 158}; });
    resize(600, 400);
    engine::Layer* layer = showLayer();
    layer->addChild(engine::ColorLayer::create(kBlue));
    auto sprite = engine::Sprite::create("dim.png");
    layer->addChild(sprite);
    platform::OffscreenRenderer still(600, 400);
    still.sdl().setStillFrames(true);
    const struct {
        Vec2 at;
        float scale;
    } steps[] = {{{300, 200}, 40}, {{-20, 610}, 40}, {{90, 40}, 13.25f}, {{301, 203}, 2.5f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "at " << step.at.x << "," << step.at.y << " x" << step.scale);
        sprite->setPosition(step.at);
        sprite->setScale(step.scale);
        draw();
        still.drawFrame(director());
        int differ = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x) {
                const Color4B a = off_->pixel(x, y), b = still.pixel(x, y);
                differ += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 1;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_LE(off_->sdl().scaledBytes(), size_t{256} * 256 * 4);
    }
}

TEST_P(RendererPixelTest, AFramedPictureBlendsItsEdgesAndCoversWithItsMiddle) {
    // 48 x 40: a half-transparent red frame 4 pixels wide around opaque green,
    // the shape of a panel (software renderers copy its middle unblended).
    writePng(writableDir() + "framed.png", 48, 40, [](int x, int y) {
        const bool edge = x < 4 || y < 4 || x >= 44 || y >= 36;
        return edge ? Color4B{255, 0, 0, 128} : kGreen;
    });
    const Color4B edgeOverBlue{128, 0, 127, 255};
    // Each scale once on a fresh screen (a copy of its own), then one after
    // the other on the same sprite, upright and mirrored (an animation, drawn
    // scaled on the fly).
    engine::Sprite* sprite = nullptr;
    for (const auto& [scale, animated, mirrored] :
         std::vector<std::tuple<float, bool, bool>>{{1.0f, false, false},
                                                    {1.25f, false, false},
                                                    {1.0f, true, false},
                                                    {1.1f, true, false},
                                                    {1.2f, true, false},
                                                    {1.15f, true, true},
                                                    {1.25f, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << scale << (animated ? " animated" : "") << (mirrored ? " mirrored" : ""));
        if (!animated || !sprite) {
            engine::Layer* layer = showLayer();
            layer->addChild(engine::ColorLayer::create(kBlue));
            sprite = layer->addChild(engine::Sprite::create("framed.png"));
            sprite->setPosition(32, 32);
        }
        sprite->setScale(scale);
        sprite->setFlippedX(mirrored);
        draw();
        const float halfW = 24 * scale, halfH = 20 * scale, edge = 4 * scale;
        EXPECT_TRUE(near(at(32, 32), kGreen));
        EXPECT_TRUE(near(at(32 - halfW + edge + 2, 32), kGreen));
        EXPECT_TRUE(near(at(32 + halfW - edge - 2, 32 + halfH - edge - 2), kGreen));
        EXPECT_TRUE(near(at(32 - halfW + 1, 32), edgeOverBlue));
        EXPECT_TRUE(near(at(32 + halfW - 1, 32), edgeOverBlue));
        EXPECT_TRUE(near(at(32, 32 + halfH - 1), edgeOverBlue));
        EXPECT_TRUE(near(at(32, 32 - halfH + 1), edgeOverBlue));
        EXPECT_TRUE(near(at(32 - halfW - 1, 32), kBlue));
        EXPECT_TRUE(near(at(32, 32 + halfH + 1), kBlue));
    }
}

TEST_P(RendererPixelTest, AFrameBringingNewPicturesShowsWhatItsRedrawingShows) {
    // A screen's first frame decodes its pictures; that frame must show what
    // the next one, drawn from pictures already decoded, shows: the order of
    // fills, pictures, texts and clips kept, the clip's picture clipped.
    resize(96, 96);
    engine::Layer* layer = showLayer();
    layer->addChild(engine::ColorLayer::create({0, 0, 255, 255}, 96, 48));
    auto back = engine::Sprite::create("quad.png");
    back->setPosition(30, 30);
    back->setScale(2.3f);
    layer->addChild(back);
    auto label = engine::Label::createWithTTF("HH", "Cubano-Regular.ttf", 20);
    label->setPosition(48, 70);
    layer->addChild(label);
    auto view = engine::ScrollView::create({30, 30}, engine::ScrollView::Direction::Vertical);
    view->setPosition(50, 10);
    auto clipped = engine::Sprite::create("red.png");
    clipped->setScale(6);
    view->getContainer()->addChild(clipped);
    layer->addChild(view);
    auto over = engine::Sprite::create("white.png");
    over->setPosition(60, 60);
    over->setOpacity(128);
    layer->addChild(over);
    draw();
    std::vector<Color4B> first;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) first.push_back(off_->pixel(x, y));
    draw();
    int differ = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            differ += !near(off_->pixel(x, y), first[static_cast<size_t>(y * 96 + x)]);
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(near(at(51, 11), kRed));
    EXPECT_FALSE(near(at(85, 11), kRed));  // outside the clip
}

TEST_P(RendererPixelTest, PicturesCopiedStraightIntoTheTargetShowWhatSdlShowsWithinAViewportAndClip) {
    // A window's drawing area sits inside its pixels (a viewport); the
    // copies and fills the renderer makes itself must land where SDL's
    // would, clipped alike, blended alike: opaque and translucent parts,
    // faded and tinted pictures, a text, a clipped view, a translucent fill.
    writePng(writableDir() + "framed.png", 48, 40, [](int x, int y) {
        const bool edge = x < 4 || y < 4 || x >= 44 || y >= 36;
        return edge ? Color4B{255, 0, 0, 128} : Color4B{0, 255, 0, static_cast<uint8_t>(y < 20 ? 255 : 200)};
    });
    resize(96, 80);
    engine::Layer* layer = showLayer();
    layer->addChild(engine::ColorLayer::create({0, 0, 255, 255}, 96, 40));
    auto framed = engine::Sprite::create("framed.png");
    framed->setPosition(20, 30);  // partly outside the area
    layer->addChild(framed);
    auto faded = engine::Sprite::create("quad.png");
    faded->setPosition(60, 50);
    faded->setOpacity(150);
    layer->addChild(faded);
    auto tinted = engine::Sprite::create("framed.png");
    tinted->setPosition(80, 20);
    tinted->setColor({200, 90, 30});
    tinted->setOpacity(230);
    layer->addChild(tinted);
    auto label = engine::Label::createWithTTF("HH", "Cubano-Regular.ttf", 20);
    label->setPosition(48, 66);
    layer->addChild(label);
    auto view = engine::ScrollView::create({30, 30}, engine::ScrollView::Direction::Vertical);
    view->setPosition(50, 4);
    auto clipped = engine::Sprite::create("quad.png");
    clipped->setScale(3);
    view->getContainer()->addChild(clipped);
    layer->addChild(view);
    auto dim = engine::ColorLayer::create({10, 0, 40, 120}, 60, 30);  // a translucent fill over it all
    dim->setPosition(30, 20);
    layer->addChild(dim);

    const SDL_Rect area{10, 7, 96, 80};
    auto drawn = [&](bool straight) {
        platform::OffscreenRenderer window(116, 94);
        window.setUsesScaledCache(GetParam());
        if (!straight) window.sdl().setTargetPixels(nullptr);
        std::vector<uint32_t> pixels;
        for (int frame = 0; frame < 2; ++frame) {  // the first decodes, the second finds
            SDL_RenderSetViewport(window.sdlRenderer(), &area);
            window.sdl().beginFrame(director().getVisibleSize(), engine::Size(96, 80));
            director().drawFrame(window.sdl());
            window.endFrame();
        }
        const SDL_Surface* s = window.surface();
        for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            pixels.insert(pixels.end(), row, row + s->w);
        }
        return pixels;
    };
    const std::vector<uint32_t> bySdl = drawn(false), straight = drawn(true);
    ASSERT_EQ(bySdl.size(), straight.size());
    int differ = 0;
    for (size_t i = 0; i < bySdl.size(); ++i) differ += bySdl[i] != straight[i];
    EXPECT_EQ(differ, 0);
    EXPECT_NE(bySdl[static_cast<size_t>(40 * 116 + 70)], bySdl[0]);  // something was drawn
}

TEST_P(RendererPixelTest, ASceneReadiedAheadShowsNothingAndItsFirstFrameFindsWhatItDraws) {
    // A scene about to be shown, drawn ahead in preparation: the frames show
    // only the running scene, and the new scene's first frame makes no copy
    // or text, and shows what a renderer meeting it cold shows.
    resize(96, 96);
    auto running = engine::Scene::create();
    running->addChild(engine::ColorLayer::create({0, 0, 255, 255}));
    auto small = engine::Sprite::create("quad.png");  // decoded by the running scene
    small->setPosition(10, 10);
    running->addChild(small);
    show(running);
    auto pixels = [](const platform::OffscreenRenderer& r) {
        std::vector<Color4B> all;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) all.push_back(r.pixel(x, y));
        return all;
    };
    draw();
    const std::vector<Color4B> before = pixels(*off_);

    auto next = engine::Scene::create();
    auto big = engine::Sprite::create("quad.png");
    big->setPosition(48, 40);
    big->setScale(2.3f);
    next->addChild(big);
    auto label = engine::Label::createWithTTF("HH", "Cubano-Regular.ttf", 20);
    label->setPosition(48, 80);
    next->addChild(label);
    director().prepareScene(next);
    draw();
    draw();
    EXPECT_TRUE(pixels(*off_) == before);
    const size_t copies = off_->sdl().scaledCount(), texts = off_->sdl().textCount();
    EXPECT_EQ(copies, GetParam() ? 1u : 0u);
    EXPECT_EQ(texts, 1u);

    director().replaceScene(next, 0.0f);
    step();
    draw();
    EXPECT_EQ(off_->sdl().scaledCount(), copies);
    EXPECT_EQ(off_->sdl().textCount(), texts);
    platform::OffscreenRenderer cold(96, 96);
    ASSERT_TRUE(cold.ok());
    cold.setUsesScaledCache(GetParam());
    cold.drawFrame(director());
    EXPECT_TRUE(pixels(*off_) == pixels(cold));
    EXPECT_TRUE(near(at(48 - 11, 40 + 11), kRed));
}

TEST_P(RendererPixelTest, TilesOfAPictureNoLongerDrawnAreTakenOverByTheNextOne) {
    // Pictures larger than the target are kept in tiles; those of a screen
    // left behind are painted over for the next one, which shows exactly
    // what a renderer meeting it cold shows.
    if (!GetParam()) GTEST_SKIP() << "no copies on this path";
    resize(300, 300);
    auto scene = [](float scale) {
        auto s = engine::Scene::create();
        auto big = engine::Sprite::create("quad.png");
        big->setPosition(150, 150);
        big->setScale(scale);
        s->addChild(big);
        return s;
    };
    show(scene(30));
    draw();
    const size_t tiles = off_->sdl().scaledCount();
    EXPECT_EQ(tiles, 4u);  // the 600 x 600 picture's four middle tiles of 256 x 256 cover the target
    // A frame between the two, so that the new size is not taken for an animation.
    show(engine::Scene::create());
    draw();
    show(scene(34));
    draw();
    EXPECT_EQ(off_->sdl().scaledCount(), tiles);
    platform::OffscreenRenderer cold(300, 300);
    ASSERT_TRUE(cold.ok());
    cold.drawFrame(director());
    int differ = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) differ += off_->pixel(x, y) == cold.pixel(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0);
}

TEST_P(RendererPixelTest, ZOrderDecidesWhatIsOnTop) {
    engine::Layer* layer = showLayer();
    auto make = [&](const char* file, float x, int z) {
        auto s = engine::Sprite::create(file);
        s->setScale(3);
        s->setPosition(x, 32);
        return layer->addChild(s, z);
    };
    make("red.png", 20, 1);  // added first, drawn above the later z 0 sprite
    make("blue.png", 26, 0);
    engine::Sprite* a = make("red.png", 40, 0);
    make("blue.png", 46, 0);  // equal z: the later one is on top
    draw();
    EXPECT_TRUE(near(at(24, 32), kRed));
    EXPECT_TRUE(near(at(43, 32), kBlue));
    a->setLocalZOrder(2);
    draw();
    EXPECT_TRUE(near(at(43, 32), kRed));
}

TEST_P(RendererPixelTest, ScrollViewClipsItsContentToTheView) {
    engine::Layer* layer = showLayer();
    auto view = engine::ScrollView::create({20, 20}, engine::ScrollView::Direction::Vertical);
    view->setPosition(10, 10);
    view->getContainer()->addChild(engine::ColorLayer::create(kGreen, 60, 60));
    layer->addChild(view);
    draw();
    EXPECT_TRUE(near(at(11, 11), kGreen));
    EXPECT_TRUE(near(at(28, 28), kGreen));
    for (Vec2 p : {Vec2(8, 20), Vec2(32, 20), Vec2(20, 8), Vec2(20, 32), Vec2(50, 50)})
        EXPECT_TRUE(near(at(p.x, p.y), kBlack)) << p.x << "," << p.y;
}

TEST_P(RendererPixelTest, NestedClipsIntersect) {
    engine::Renderer& r = off_->renderer();
    const engine::AffineTransform id;
    off_->beginFrame({64, 64});
    r.pushClip({0, 0, 40, 40});
    r.pushClip({20, 20, 40, 40});
    r.fillRect({0, 0, 64, 64}, id, kRed);
    r.pushClip({50, 50, 10, 10});  // outside the clip it is pushed into: nothing shows
    r.fillRect({0, 0, 64, 64}, id, kGreen);
    r.popClip();
    r.popClip();
    r.fillRect({0, 0, 10, 10}, id, kBlue);
    r.popClip();
    r.fillRect({60, 0, 4, 4}, id, kWhite);
    off_->endFrame();
    EXPECT_TRUE(near(at(30, 30), kRed));
    EXPECT_TRUE(near(at(45, 45), kBlack));  // outside the outer clip
    EXPECT_TRUE(near(at(15, 30), kBlack));  // outside the inner clip
    EXPECT_TRUE(near(at(55, 55), kBlack));
    EXPECT_TRUE(near(at(5, 5), kBlue));
    EXPECT_TRUE(near(at(62, 2), kWhite));
}

TEST_P(RendererPixelTest, ProgressBarShowsThePartOfItsPicture) {
    engine::Layer* layer = showLayer();
    auto bar = engine::ProgressBar::create("quad.png");
    bar->setPosition(32, 32);
    bar->setScale(2);
    bar->setPercentage(50);
    layer->addChild(bar);
    draw();
    EXPECT_TRUE(near(at(17, 47), kRed));
    EXPECT_TRUE(near(at(17, 17), kBlue));
    EXPECT_TRUE(near(at(47, 47), kBlack));
    EXPECT_TRUE(near(at(47, 17), kBlack));
}

TEST_P(RendererPixelTest, FadeGoesThroughBlack) {
    auto first = engine::Scene::create();
    first->addChild(engine::ColorLayer::create(kRed));
    show(first);
    auto second = engine::Scene::create();
    second->addChild(engine::ColorLayer::create(kGreen));
    director().replaceScene(second, 1.0f);
    struct {
        int frames;
        Color4B expected;
    } steps[] = {{15, {128, 0, 0, 255}}, {15, kBlack}, {15, {0, 128, 0, 255}}, {20, kGreen}};
    for (const auto& s : steps) {
        step(s.frames);
        draw();
        EXPECT_TRUE(near(at(32, 32), s.expected, 12)) << "after " << director().getTotalTime() << " s";
    }
}

TEST_P(RendererPixelTest, LabelsDrawTheirTextInColourInsideTheirBox) {
    resize(160, 80);
    engine::Layer* layer = showLayer();
    auto label = engine::Label::createWithTTF("HHHH", "Cubano-Regular.ttf", 24);
    label->setTextColor({255, 0, 0});
    label->setPosition(80, 40);
    layer->addChild(label);
    draw();
    const engine::Rect box = label->getBoundingBox();
    const engine::Rect drawn = ink(60);
    ASSERT_GT(drawn.size.width, 0);
    EXPECT_GE(drawn.minX(), box.minX() - 1);
    EXPECT_LE(drawn.maxX(), box.maxX() + 1);
    EXPECT_GE(drawn.minY(), box.minY() - 1);
    EXPECT_LE(drawn.maxY(), box.maxY() + 1);
    EXPECT_GT(drawn.size.width, box.size.width * 0.7f);  // the ink spans most of the natural width
    // The strokes of an H are solid: the colour shows undiluted somewhere.
    bool solid = false;
    for (float x = drawn.minX(); x < drawn.maxX() && !solid; ++x) solid = near(at(x, drawn.midY()), kRed, 8);
    EXPECT_TRUE(solid);
}

TEST_P(RendererPixelTest, LabelShadowIsOffsetAndBlurred) {
    resize(160, 80);
    int softEdges[2] = {0, 0};
    for (int blur : {0, 3}) {
        SCOPED_TRACE(blur);
        engine::Layer* layer = showLayer();
        auto label = engine::Label::createWithTTF("HH", "Cubano-Regular.ttf", 30);
        label->setTextColor({0, 0, 255});
        label->enableShadow({255, 0, 0, 255}, {6, -6}, blur);
        label->setPosition(80, 40);
        layer->addChild(label);
        draw();
        const engine::Rect text = inkWhere([](Color4B c) { return c.b > 200; });
        const engine::Rect shadow = inkWhere([](Color4B c) { return c.r > 100 && c.b < 60; });
        ASSERT_GT(text.size.width, 0);
        ASSERT_GT(shadow.size.width, 0);
        // The shadow sits 6 units right and 6 down; the text is drawn over it.
        EXPECT_NEAR(shadow.midX() - text.midX(), 6.0f, 1.5f);
        EXPECT_NEAR(shadow.midY() - text.midY(), -6.0f, 1.5f);
        softEdges[blur > 0] = countWhere([](Color4B c) { return c.r > 10 && c.r < 120 && c.b < 10; });
    }
    EXPECT_GT(softEdges[1], softEdges[0] * 2 + 20);  // a blurred shadow fades out over more pixels
}

TEST_P(RendererPixelTest, LabelAlignmentPlacesTextInItsBox) {
    resize(160, 80);
    struct Case {
        engine::TextHAlign h;
        engine::TextVAlign v;
        bool right, top;
    } cases[] = {{engine::TextHAlign::Left, engine::TextVAlign::Top, false, true},
                 {engine::TextHAlign::Right, engine::TextVAlign::Bottom, true, false},
                 {engine::TextHAlign::Right, engine::TextVAlign::Top, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h) * 10 + static_cast<int>(c.v));
        engine::Layer* layer = showLayer();
        auto label = engine::Label::createWithTTF("Hi", "Cubano-Regular.ttf", 16, {150, 70}, c.h, c.v);
        label->setAnchorPoint({0, 0});
        label->setPosition(5, 5);
        layer->addChild(label);
        draw();
        const engine::Rect drawn = ink(60);
        ASSERT_GT(drawn.size.width, 0);
        EXPECT_EQ(drawn.midX() > 80, c.right);
        EXPECT_EQ(drawn.midY() > 40, c.top);
    }
}

TEST_P(RendererPixelTest, LabelsWrapAtTheirWidthAndStaySharpWhenScaled) {
    resize(160, 80);
    engine::Layer* layer = showLayer();
    auto one = engine::Label::createWithTTF("HH HH", "Cubano-Regular.ttf", 12);
    one->setPosition(40, 40);
    layer->addChild(one);
    draw();
    const engine::Rect single = ink(60);

    layer = showLayer();
    auto wrapped =
        engine::Label::createWithTTF("HH HH", "Cubano-Regular.ttf", 12, {single.size.width * 0.75f, 60});
    wrapped->setPosition(40, 40);
    layer->addChild(wrapped);
    draw();
    const engine::Rect two = ink(60);
    EXPECT_GT(two.size.height, single.size.height * 1.8f);  // two lines
    EXPECT_LT(two.size.width, single.size.width * 0.75f);

    layer = showLayer();
    auto big = engine::Label::createWithTTF("HH HH", "Cubano-Regular.ttf", 12);
    big->setPosition(80, 40);
    big->setScale(3);
    layer->addChild(big);
    draw();
    const engine::Rect scaled = ink(60);
    EXPECT_NEAR(scaled.size.width, single.size.width * 3, single.size.width * 0.3f);
    // Set at the size it shows, a stroke has a solid core rather than a blur of grey.
    int solid = 0;
    for (float x = scaled.minX(); x < scaled.maxX(); ++x)
        solid += near(at(x, scaled.midY()), kWhite, 10) ? 1 : 0;
    EXPECT_GT(solid, 12);
}

TEST_P(RendererPixelTest, ALabelWithoutDimensionsShowsAllItsTextAtAnyViewScale) {
    // A label's natural size is measured with the font at its design size, but
    // the text is set at the size it shows; glyph advances round differently at
    // each size, so the set text can be wider than the measure scaled. It must
    // still show whole: the same ink as the text set at that pixel size directly.
    struct Case {
        const char* text;
        float fontSize, viewScale;
        engine::TextHAlign h;
    } cases[] = {
        {"No way to clear the board from here: Undo or Reset", 24, 1080.0f / 640, engine::TextHAlign::Center},
        {"No way to clear the board from here: Undo or Reset", 24, 1080.0f / 640, engine::TextHAlign::Left},
        {"No way to clear the board from here: Undo or Reset", 24, 1080.0f / 640, engine::TextHAlign::Right},
        {"Illicit lilliputian little lilies\nlit in twilight", 20, 1536.0f / 640, engine::TextHAlign::Center},
        {"Illicit lilliputian little lilies", 30, 0.75f, engine::TextHAlign::Center},
    };
    constexpr int kW = 1400, kH = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " x" + std::to_string(c.viewScale));
        const float pixelSize = std::round(c.fontSize * c.viewScale);
        auto drawnInk = [&](float fontSize, float scale) {
            off_ = std::make_unique<platform::OffscreenRenderer>(kW, kH);
            EXPECT_TRUE(off_->ok());
            off_->setUsesScaledCache(GetParam());
            director().setFrameSize(engine::Size(kW, kH));
            director().setDesignResolution(engine::Size(kW / scale, kH / scale),
                                           engine::FitPolicy::FixedWidth);
            engine::Layer* layer = showLayer();
            auto label = engine::Label::createWithTTF(c.text, "Cubano-Regular.ttf", fontSize);
            label->setAlignment(c.h, engine::TextVAlign::Top);
            label->setPosition(kW / scale / 2, kH / scale / 2);
            layer->addChild(label);
            draw();
            return ink(60);
        };
        const engine::Rect direct = drawnInk(pixelSize, 1.0f);
        const engine::Rect scaled = drawnInk(c.fontSize, c.viewScale);
        ASSERT_GT(direct.size.width, 0);
        EXPECT_NEAR(scaled.size.width, direct.size.width, 1.0f);
        EXPECT_NEAR(scaled.size.height, direct.size.height, 1.0f);
    }
}

TEST_P(RendererPixelTest, AMissingPictureDrawsNothingAndIsReportedOnce) {
    engine::Renderer& r = off_->renderer();
    off_->beginFrame({64, 64});
    for (int i = 0; i < 3; ++i)
        r.drawImage(writableDir() + "nothing.png", {0, 0, 8, 8}, {0, 0, 8, 8}, {}, 255,
                    engine::Color3B::white(), false, false);
    off_->endFrame();
    EXPECT_EQ(ink(0).size.width, 0);
    EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l.find("nothing.png") != std::string::npos; }),
              1);
}

TEST_P(RendererPixelTest, APictureAskedForAheadIsDrawnLikeAnyAndGoesIfNeverDrawn) {
    // Asked for before its sprite is drawn (a screen built at the start of
    // its fade): the frame that draws it shows its pixels; asked for and
    // never drawn, it goes within a few seconds and keeps no texture.
    off_->sdl().prefetch(engine::fullPathForFilename("quad.png"));
    off_->sdl().prefetch(engine::fullPathForFilename("red.png"));
    off_->sdl().endFrame();                                                     // the decoding starts here
    const size_t asked = platform::WorkerPool::shared().workers() > 0 ? 2 : 0;  // none without workers
    EXPECT_EQ(off_->sdl().prefetchingCount(), asked);
    engine::Layer* layer = showLayer();
    auto sprite = engine::Sprite::create("quad.png");
    sprite->setPosition(32, 32);
    sprite->setScale(1.5f);
    layer->addChild(sprite);
    draw();
    EXPECT_TRUE(near(at(20, 44), kRed));
    EXPECT_TRUE(near(at(44, 44), kGreen));
    EXPECT_TRUE(near(at(20, 20), kBlue));
    EXPECT_TRUE(near(at(44, 20), kWhite));
    EXPECT_EQ(off_->sdl().pictureCount(), 1u);

    for (int i = 0; i < 300; ++i) draw();  // 5 s
    EXPECT_EQ(off_->sdl().prefetchingCount(), 0u);
    EXPECT_EQ(off_->sdl().pictureCount(), 1u);  // red.png never became a picture
}

TEST_P(RendererPixelTest, TexturesOfAScreenLeftBehindAreDroppedAndComeBackWhenNeeded) {
    engine::Layer* layer = showLayer();
    auto sprite = engine::Sprite::create("quad.png");
    sprite->setPosition(32, 32);
    sprite->setScale(1.5f);
    layer->addChild(sprite);
    auto label = engine::Label::createWithTTF("HH", "Cubano-Regular.ttf", 16);
    label->setPosition(32, 10);
    layer->addChild(label);
    draw();
    EXPECT_EQ(off_->sdl().pictureCount(), 1u);
    EXPECT_EQ(off_->sdl().textCount(), 1u);

    sprite->setVisible(false);
    label->setVisible(false);
    for (int i = 0; i < 1300; ++i) off_->sdl().endFrame();  // about 20 s of frames without them
    EXPECT_EQ(off_->sdl().pictureCount(), 0u);
    EXPECT_EQ(off_->sdl().textCount(), 0u);
    EXPECT_EQ(off_->sdl().scaledCount(), 0u);

    sprite->setVisible(true);
    draw();
    EXPECT_TRUE(near(at(20, 44), kRed));
    EXPECT_TRUE(near(at(44, 20), kWhite));
}

INSTANTIATE_TEST_SUITE_P(Paths, RendererPixelTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ScaledCache" : "Triangles";
                         });

}  // namespace
