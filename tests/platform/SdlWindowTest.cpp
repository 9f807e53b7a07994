// The window backend on SDL's dummy video driver: lifecycle events reach the
// application's handlers once per transition, a click travels through SDL's
// logical scaling to the game's design coordinates, closing ends the loop,
// and a capture completes with the next drawn frame.

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Input.h"
#include "engine/Layer.h"
#include "platform/common/PngInfo.h"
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

    // The window is smaller than its 640 x 1136 logical size; SDL maps the
    // click from window pixels to logical ones, which are design units here.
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
