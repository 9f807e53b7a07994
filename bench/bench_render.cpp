// Drawing costs of the SDL backend.
//
// BM_BusyFrameUpdateAndIssue: one frame of a scene as busy as the puzzle
// screen at its busiest (an 8 x 8 board of tiles, eleven of them spinning
// away, others falling, word boxes, buttons, labels, a bar): Director::step
// plus issuing every draw call to the window's hardware renderer (a hidden
// window). SDL queues the calls and hands them to the GPU at the flush, which
// is left out of the time (counter flush_us). Target: under 1 ms. Arg 1 runs
// the same frame on the software renderer, drawing included, for comparison.
//
// BM_SoftwareFrame: a whole 640 x 1136 frame in software (clear, draw,
// rasterise) of 300 scaled sprites and 50 labels, with the scaled-picture
// cache (arg 1) and without it (arg 0, every picture scaled on the fly).
// Target: under 8 ms with the cache.
//
// Start-up (spawn to first frame) is measured by bench/bench_table.py, 15
// runs in a window against headless in the same run.
//
// Without a display the benchmark starts itself again under xvfb-run (set
// QUILLIMAR_BENCH_NO_XVFB=1 to stay without one; the window cases then skip).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Assets.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ProgressBar.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

// Runs before the benchmark library's main: without a display, start again
// under a virtual X server so that the window cases can run.
struct UnderXvfb {
    UnderXvfb() {
        const char* display = std::getenv("DISPLAY");
        if ((display && *display) || std::getenv("QUILLIMAR_BENCH_NO_XVFB")) return;
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return;
        setenv("QUILLIMAR_BENCH_NO_XVFB", "1", 1);  // once only
        std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                                         std::filesystem::read_symlink("/proc/self/exe").string()};
        std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
        if (f) {
            std::string all;
            for (int c; (c = std::fgetc(f)) != EOF;) all += static_cast<char>(c);
            std::fclose(f);
            size_t start = all.find('\0');  // skip our own name
            while (start != std::string::npos && start + 1 < all.size()) {
                const size_t end = all.find('\0', start + 1);
                args.push_back(all.substr(start + 1, end - start - 1));
                start = end;
            }
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("xvfb-run", argv.data());  // returns only on failure: go on without a display
    }
} underXvfb;

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string tile(int i) {
    return "alfabate_main_" + std::to_string(i % 26 + 1) + ".png";
}

struct Engine {
    platform::HeadlessBackend backend;
    Engine() {
        engine::Director::reset();
        engine::resetServices();
        auto& d = engine::Director::getInstance();
        d.setBackend(&backend);
        d.setFrameSize({640.0f, 1136.0f});
        d.setDesignResolution({640.0f, 1136.0f}, engine::FitPolicy::FixedWidth);
        app::installAssetSearchPaths(QUILLIMAR_ASSETS_DIR);
        engine::setLogSink([](const std::string&) {});
    }
    ~Engine() {
        engine::Director::reset();
        engine::resetServices();
    }
    void show(engine::ScenePtr scene) {
        engine::Director::getInstance().runWithScene(std::move(scene));
        engine::Director::getInstance().step();
    }
};

// The puzzle screen at its busiest, from engine parts.
engine::ScenePtr busyScene() {
    auto scene = engine::Scene::create();
    engine::Layer* layer = scene->addChild(engine::Layer::create());
    auto bg = engine::Sprite::create("main_screen_bg.png");
    bg->setPosition(320, 568);
    layer->addChild(bg);
    engine::Node* board = layer->addChild(engine::Node::create());
    board->setPosition(40, 300);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const int i = row * 8 + col;
            auto t = engine::Sprite::create(tile(i));
            t->setScale(0.26f);
            t->setPosition(35.0f + col * 70.0f, 35.0f + row * 70.0f);
            if (i % 6 == 0) {  // spinning away
                t->runAction(engine::repeatForever(engine::spawn(
                    {engine::rotateBy(0.5f, 360.0f),
                     engine::sequence({engine::scaleTo(0.25f, 0.1f), engine::scaleTo(0.25f, 0.26f)})})));
            } else if (i % 3 == 0) {  // falling into the gaps
                t->runAction(engine::repeatForever(
                    engine::sequence({engine::moveBy(0.3f, {0, -70}), engine::moveBy(0.0f, {0, 70})})));
            }
            board->addChild(t);
        }
    for (int w = 0; w < 10; ++w) {  // the word boxes
        auto box = engine::Sprite::create("level_aword_Box.png");
        box->setPosition(70.0f + (w % 5) * 125.0f, 200.0f - (w / 5) * 60.0f);
        layer->addChild(box);
        auto word = engine::Label::createWithTTF("WORD" + std::to_string(w), "Cubano-Regular.ttf", 22);
        word->setPosition(box->getPosition());
        word->enableShadow({0, 0, 0, 160}, {2, -2}, 0);
        layer->addChild(word);
    }
    for (int b = 0; b < 6; ++b) {
        auto button = engine::Sprite::create("play_area_btn_" + std::to_string(b + 1) + ".png");
        button->setPosition(60.0f + b * 104.0f, 1060.0f);
        layer->addChild(button);
    }
    for (const char* text : {"EASY", "1 / 20", "HINTS 10", "FIND 10 WORDS"}) {
        auto l = engine::Label::createWithTTF(text, "Cubano-Regular.ttf", 30);
        l->setPosition(320, 960.0f - 40.0f * static_cast<float>(l->getString().size() % 4));
        layer->addChild(l);
    }
    auto bar = engine::ProgressBar::create("Loading_Progress.png");
    bar->setPosition(320, 260);
    bar->runAction(engine::repeatForever(engine::progressFromTo(1.0f, 0, 100)));
    layer->addChild(bar);
    return scene;
}

// A hidden window with the hardware renderer the game's window would get.
struct HiddenWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::SdlRenderer> sdl;
    std::string error;
    HiddenWindow() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
            error = SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("bench", 0, 0, 640, 1136, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) {
            error = SDL_GetError();
            return;
        }
        SDL_RenderSetLogicalSize(renderer, 640, 1136);
        sdl = std::make_unique<platform::SdlRenderer>(renderer);
    }
    ~HiddenWindow() {
        sdl.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void BM_BusyFrameUpdateAndIssue(benchmark::State& state) {
    Engine e;
    e.show(busyScene());
    auto& d = engine::Director::getInstance();
    if (state.range(0) == 1) {
        platform::OffscreenRenderer off(640, 1136);
        for (int i = 0; i < 30; ++i) off.drawFrame(d);
        for (auto _ : state) {
            const auto t0 = Clock::now();
            d.step();
            off.drawFrame(d);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        return;
    }
    HiddenWindow w;
    if (!w.sdl) {
        state.SkipWithError(("no hardware renderer: " + w.error).c_str());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w.renderer, &info);
    state.SetLabel(info.name);
    auto frame = [&] {
        w.sdl->beginFrame(d.getVisibleSize(), {640.0f, 1136.0f});
        d.drawFrame(*w.sdl);
        w.sdl->endFrame();
    };
    for (int i = 0; i < 30; ++i) {  // pictures and texts loaded and set
        d.step();
        frame();
        SDL_RenderPresent(w.renderer);
    }
    double flushSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        d.step();
        frame();
        const auto t1 = Clock::now();
        SDL_RenderPresent(w.renderer);  // the queued calls go to the GPU here
        flushSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["flush_us"] =
        benchmark::Counter(flushSeconds * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BusyFrameUpdateAndIssue)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame(benchmark::State& state) {
    Engine e;
    auto scene = engine::Scene::create();
    engine::Layer* layer = scene->addChild(engine::Layer::create());
    auto bg = engine::Sprite::create("main_screen_bg.png");
    bg->setPosition(320, 568);
    layer->addChild(bg);
    for (int i = 0; i < 300; ++i) {
        auto s = engine::Sprite::create(tile(i));
        s->setScale(0.2f + 0.02f * static_cast<float>(i % 8));  // 54 to 92 units, eight sizes
        s->setPosition(30.0f + static_cast<float>((i * 37) % 580),
                       30.0f + static_cast<float>((i * 53) % 1076));
        layer->addChild(s);
    }
    for (int i = 0; i < 50; ++i) {
        auto l = engine::Label::createWithTTF("LABEL " + std::to_string(i), "Cubano-Regular.ttf",
                                              20.0f + i % 4 * 4);
        l->setPosition(80.0f + static_cast<float>((i % 4) * 160), 40.0f + static_cast<float>(i / 4) * 85.0f);
        if (i % 2) l->enableShadow({0, 0, 0, 200}, {2, -2}, 1);
        layer->addChild(l);
    }
    e.show(scene);
    platform::OffscreenRenderer off(640, 1136);
    off.setUsesScaledCache(state.range(0) != 0);
    auto& d = engine::Director::getInstance();
    for (int i = 0; i < 5; ++i) off.drawFrame(d);
    for (auto _ : state) off.drawFrame(d);
    state.counters["scaled_copies"] = static_cast<double>(off.scaledCount());
}
BENCHMARK(BM_SoftwareFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
