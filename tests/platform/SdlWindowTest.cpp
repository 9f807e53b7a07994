// The window backend on SDL's dummy video driver: lifecycle events reach the
// application's handlers once per transition, a click travels from window
// coordinates to the game's design coordinates, closing ends the loop, the
// game is drawn at the window's own pixel size in a letterboxed area, and a
// capture completes with the next drawn frame.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Input.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "platform/common/PngInfo.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

class SdlWindowTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // asked for by name, so the window accepts it
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::WindowConfig config;
        config.screen = engine::Size(640, 1136);
        std::string error;
        window_ = platform::SdlWindow::open(config, error);
        ASSERT_TRUE(window_) << error;
        director().setBackend(window_.get());
        director().setFrameSize(window_->frameSize());
        window_->setLifecycleHandlers([this] { events_.push_back("background"); },
                                      [this] { events_.push_back("foreground"); });
    }
    void TearDown() override {
        director().setBackend(&backend());
        window_.reset();
        unsetenv("SDL_VIDEODRIVER");
        EngineFixture::TearDown();
    }

    static void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void pushClick(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window_->window());  // SDL rescales only its own window's events
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<platform::SdlWindow> window_;
    std::vector<std::string> events_;
};

TEST_F(SdlWindowTest, BackgroundAndForegroundReachTheApplicationOncePerTransition) {
    ASSERT_TRUE(window_->pollEvents(director()));  // the window's own start-up events
    events_.clear();
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    ASSERT_TRUE(window_->pollEvents(director()));
    EXPECT_TRUE(window_->isInBackground());
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    SDL_Event app{};
    app.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&app);
    app.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&app);
    ASSERT_TRUE(window_->pollEvents(director()));
    EXPECT_EQ(events_, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    EXPECT_FALSE(window_->isInBackground());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window_->pollEvents(director()));
}

TEST_F(SdlWindowTest, AClickArrivesOnceAtItsDesignPoint) {
    auto scene = engine::Scene::create();
    engine::Layer* layer = scene->addChild(engine::Layer::create());
    std::vector<engine::Vec2> began;
    auto listener = std::make_shared<engine::TouchListener>();
    listener->onTouchBegan = [&](const engine::Touch& t) {
        began.push_back(t.getLocation());
        return true;
    };
    layer->addTouchListener(listener);
    show(scene);
    window_->pollEvents(director());

    // The window is smaller than the 640 x 1136 device it shows; the click
    // is mapped from window pixels to design units.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window(), &w, &h);
    ASSERT_LT(h, 1136);
    pushClick(SDL_MOUSEBUTTONDOWN, w / 2, h / 4);
    pushClick(SDL_MOUSEBUTTONUP, w / 2, h / 4);
    ASSERT_TRUE(window_->pollEvents(director()));
    ASSERT_EQ(began.size(), 1u);
    EXPECT_NEAR(began[0].x, 320.0f, 2.0f);
    EXPECT_NEAR(began[0].y, 852.0f, 2.0f);

    // A replay ignores the player's hands.
    pushClick(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    pushClick(SDL_MOUSEBUTTONUP, w / 2, h / 2);
    ASSERT_TRUE(window_->pollEvents(director(), false));
    EXPECT_EQ(began.size(), 1u);
}

TEST_F(SdlWindowTest, TheGameIsDrawnAtTheWindowsPixelSizeInALetterboxedArea) {
    // A picture of fine stripes over the whole screen: drawn at the window's
    // size it is scaled once, smoothly; drawn at the device's size and then
    // shrunk to the window it would come out as other pixels.
    engine::addResourceSearchPath(writableDir());
    SDL_Surface* stripes = SDL_CreateRGBSurfaceWithFormat(0, 40, 71, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(stripes, nullptr);
    for (int y = 0; y < stripes->h; ++y)
        for (int x = 0; x < stripes->w; ++x)
            static_cast<uint32_t*>(stripes->pixels)[y * stripes->pitch / 4 + x] =
                (x + y / 3) % 2 ? 0xffe03020u : 0xff2040c0u;
    ASSERT_EQ(IMG_SavePNG(stripes, (writableDir() + "stripes.png").c_str()), 0);
    SDL_FreeSurface(stripes);
    auto scene = engine::Scene::create();
    auto* sprite = scene->addChild(engine::Sprite::create("stripes.png"));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(16.0f);
    show(scene);

    // Wider than the device's proportions: bars left and right.
    SDL_SetWindowSize(window_->window(), 500, 600);
    window_->pollEvents(director());
    const SDL_Rect area = window_->drawingArea();
    EXPECT_EQ(area.x, 81);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.w, 338);
    EXPECT_EQ(area.h, 600);
    window_->present(director());

    platform::OffscreenRenderer capture(area.w, area.h);
    ASSERT_TRUE(capture.ok());
    capture.drawFrame(director());
    SDL_Surface* shown = SDL_GetWindowSurface(window_->window());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 500);
    auto windowPixel = [shown](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const uint32_t*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format, &r,
                   &g, &b);
        return engine::Color4B{r, g, b, 255};
    };
    int differing = 0;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            const engine::Color4B a = windowPixel(area.x + x, y), b = capture.pixel(x, y);
            differing += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
        }
    EXPECT_EQ(differing, 0) << "of " << area.w * area.h << " pixels";
    for (int x : {0, 80, 419, 499}) EXPECT_EQ(windowPixel(x, 300), (engine::Color4B{0, 0, 0, 255})) << x;

    // A click or a tap in the middle of the area is the middle of the screen.
    std::vector<engine::Vec2> began;
    auto listener = std::make_shared<engine::TouchListener>();
    listener->onTouchBegan = [&](const engine::Touch& t) {
        began.push_back(t.getLocation());
        return true;
    };
    scene->addChild(engine::Layer::create())->addTouchListener(listener);
    pushClick(SDL_MOUSEBUTTONDOWN, 250, 300);
    pushClick(SDL_MOUSEBUTTONUP, 250, 300);
    // Fingers come normalised over the window; SDL's renderer puts them over
    // its viewport: the middle, and the area's top-left corner.
    for (const SDL_FPoint at : {SDL_FPoint{0.5f, 0.5f}, SDL_FPoint{81.0f / 500.0f, 0.0f}}) {
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 3;
            e.tfinger.x = at.x;
            e.tfinger.y = at.y;
            e.tfinger.windowID = SDL_GetWindowID(window_->window());
            SDL_PushEvent(&e);
        }
    }
    ASSERT_TRUE(window_->pollEvents(director()));
    ASSERT_EQ(began.size(), 3u);
    const engine::Vec2 expected[] = {{320, 568}, {320, 568}, {0, 1136}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(began[i].x, expected[i].x, 2.0f) << i;
        EXPECT_NEAR(began[i].y, expected[i].y, 2.0f) << i;
    }
}

TEST_F(SdlWindowTest, ACaptureCompletesWithTheNextFrameAtTheFrameSize) {
    auto scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create({200, 10, 10, 255}));
    show(scene);
    std::vector<std::pair<bool, std::string>> done;
    const std::string good = writableDir() + "shot.png", bad = writableDir() + "missing/dir/shot.png";
    for (const std::string& p : {good, bad})
        window_->captureNextFrame(p, [&](bool ok, const std::string& path) { done.emplace_back(ok, path); });
    EXPECT_TRUE(done.empty());  // nothing until a frame is drawn
    window_->present(director());
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0], std::make_pair(true, good));
    EXPECT_EQ(done[1], std::make_pair(false, bad));
    EXPECT_EQ(platform::readPngSize(good), engine::Size(640, 1136));
    window_->present(director());
    EXPECT_EQ(done.size(), 2u);  // each request is answered once
}

}  // namespace
